#include "content/resources/asset_paths.h"

#include "content/resources/game_res_provider.h"
#include "content/storage/file_io_manager.h"

namespace quillora::content {
namespace {

using namespace std::string_view_literals;

std::string_view VideoExtension(std::string_view assetPath) {
    for (const std::string_view extension : GameResProvider::movFormats) {
        if (assetPath.ends_with(extension)) {
            return extension;
        }
    }
    return {};
}

}  // namespace

bool IsPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\\0"sv) == std::string_view::npos;
}

std::optional<Path> PackageAssetFolder(std::string_view packageName) {
    if (!IsPlainFolderName(packageName)) {
        return std::nullopt;
    }
    return FileIOManager::TemporaryCachePath() / "assets" / packageName;
}

std::optional<Path> PackageAssetPath(std::string_view packageName, std::string_view fileName) {
    const std::optional<Path> folder = PackageAssetFolder(packageName);
    if (!folder || fileName.find('\0') != std::string_view::npos || !IsInside(*folder / fileName, *folder)) {
        return std::nullopt;
    }
    return (*folder / fileName).lexically_normal();
}

bool IsVideoAsset(std::string_view assetPath) {
    return !VideoExtension(assetPath).empty();
}

std::string StoredAssetName(std::string_view assetPath, std::string_view hash) {
    return IsVideoAsset(assetPath) ? fmt::format("{}${}", hash, VideoExtension(assetPath)) : std::string(hash);
}

}  // namespace quillora::content
