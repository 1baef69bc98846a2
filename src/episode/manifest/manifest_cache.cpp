#include "episode/manifest/manifest_cache.h"

#include "content/storage/crypt.h"
#include "content/storage/file_util.h"
#include "episode/saves/save_files.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace quillora::episode::ManifestCache {

namespace {
constexpr int MANIFEST_RETRY = 5;
}  // namespace

std::optional<Path> FileOf(const data::DramaMasterData& drama, const data::ManifestData& descriptor) {
    return SaveFiles::GetDramaManifestPath(drama.PackageName, descriptor.hash);
}

std::map<std::string, std::variant<std::string, int, bool, double>> DownloadParams(
    const data::ManifestData& descriptor) {
    return {{"s3_encryption_key", descriptor.encryption_key},
            {"encryption_key", descriptor.encryption_key},
            {"retry", MANIFEST_RETRY}};
}

QuilloraManifest Read(const Path& file, const data::ManifestData& descriptor) {
    try {
        const Bytes cipher = ReadFile(file);
        const Bytes plain = content::Crypt::DecryptAES(cipher, content::Crypt::MasterKey(), descriptor.encryption_key,
                                                       content::Crypt::CRYPT_TYPE::AES_256);
        return QuilloraManifest::Parse(content::FileUtil::GetTextWithoutBOM(plain));
    } catch (const std::exception& error) {
        Log::Warning("{}: the cached manifest is unusable and is removed: {}", file.string(), error.what());
        std::error_code ignored;
        std::filesystem::remove_all(file, ignored);
        throw;
    }
}

}  // namespace quillora::episode::ManifestCache
