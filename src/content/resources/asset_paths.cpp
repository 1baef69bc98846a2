/*
 * Builds the cache paths of downloaded assets and manifests from names that are checked first. A
 * path function gives nothing if a name fails IsPlainFileName, so callers must handle an empty
 * result.
 */
#include "content/resources/asset_paths.h"

#include "content/resources/game_res_provider.h"
#include "content/storage/file_io_manager.h"

namespace quillora::content {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view ASSET_DIRECTORY = "assets";
constexpr std::string_view MANIFEST_DIRECTORY = "manifests";

std::string_view VideoExtension(std::string_view assetPath) {
    for (const std::string_view extension : GameResProvider::movFormats) {
        if (assetPath.ends_with(extension)) {
            return extension;
        }
    }
    return {};
}

// Both names are checked before the join, since a part such as ".." would climb out of the
// package's folder. The root is one of the constants above and is not checked.
std::optional<Path> InsidePackage(std::string_view root, std::string_view packageName, std::string_view fileName) {
    if (!IsPlainFileName(packageName) || !IsPlainFileName(fileName)) {
        return std::nullopt;
    }
    return FileIOManager::TemporaryCachePath() / root / packageName / fileName;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    // The sv suffix keeps the NUL in the set of three characters; as a plain C string the set
    // would end before it.
    return !name.empty() && name.size() <= MAX_FILE_NAME && name != "." && name != ".." &&
           name.find_first_of("/\\\0"sv) == std::string_view::npos;
}

std::optional<Path> PackageAssetFolder(std::string_view packageName) {
    if (!IsPlainFileName(packageName)) {
        return std::nullopt;
    }
    return FileIOManager::TemporaryCachePath() / ASSET_DIRECTORY / packageName;
}

std::optional<Path> PackageAssetPath(std::string_view packageName, std::string_view fileName) {
    return InsidePackage(ASSET_DIRECTORY, packageName, fileName);
}

std::optional<Path> PackageManifestPath(std::string_view packageName, std::string_view hash) {
    return InsidePackage(MANIFEST_DIRECTORY, packageName, hash);
}

bool IsVideoAsset(std::string_view assetPath) {
    return !VideoExtension(assetPath).empty();
}

// With the hash "9f", "intro/a.mp4" gives "9f$.mp4" and "a.png" gives "9f". The hash is not
// checked here; PackageAssetPath checks the finished name.
std::string StoredAssetName(std::string_view assetPath, std::string_view hash) {
    return IsVideoAsset(assetPath) ? fmt::format("{}${}", hash, VideoExtension(assetPath)) : std::string(hash);
}

}  // namespace quillora::content
