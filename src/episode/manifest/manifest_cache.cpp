#include "episode/manifest/manifest_cache.h"

#include <memory>
#include <thread>

#include "content/download/download_manager.h"
#include "content/storage/crypt.h"
#include "content/storage/file_util.h"
#include "episode/saves/save_files.h"
#include "platform/core/background.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace quillora::episode::ManifestCache {

namespace {
constexpr int MANIFEST_RETRY = 5;
/// A manifest of more files than this takes longer to free than a frame may last.
constexpr size_t MANY_ASSETS = 10000;
}  // namespace

std::optional<Path> FileOf(const data::DramaMasterData& drama, const data::ManifestData& descriptor) {
    return SaveFiles::GetDramaManifestPath(drama.PackageName, descriptor.hash);
}

namespace {

/// What a download of the descriptor's file needs: the store's customer key, the key to encrypt it with, and retries.
content::DownloadParams DownloadParams(const data::ManifestData& descriptor) {
    return {{"s3_encryption_key", descriptor.encryption_key},
            {"encryption_key", descriptor.encryption_key},
            {"retry", MANIFEST_RETRY}};
}

/// Raised between the steps of a read that was asked to stop, as when the app ends meanwhile.
void StopIfAsked(std::stop_token stop) {
    if (stop.stop_requested()) {
        throw Error("the reading of the manifest was stopped");
    }
}

/// Reads with the app's key handed over, so that it may run on any thread. A large manifest takes seconds, so a stop
/// is looked for between the steps and while the document is read.
QuilloraManifest ReadWith(const Path& file, const data::ManifestData& descriptor, const std::string& masterKey,
                          std::stop_token stop) {
    const Bytes cipher = ReadFile(file);
    StopIfAsked(stop);
    const Bytes plain =
        content::Crypt::DecryptAES(cipher, masterKey, descriptor.encryption_key, content::Crypt::CRYPT_TYPE::AES_256);
    StopIfAsked(stop);
    return QuilloraManifest::Parse(content::FileUtil::GetTextWithoutBOM(plain), "manifest", std::move(stop));
}

/// Frees a manifest where the last holder lets go of it; one of very many files on a thread of its own, since freeing
/// it touches nothing but its own memory and would otherwise hold the frame.
void Free(const QuilloraManifest* manifest) {
    if (manifest->GetAssets().size() > MANY_ASSETS) {
        std::thread([manifest] { delete manifest; }).detach();
    } else {
        delete manifest;
    }
}

/// The manifest read last, with what it was read from: the season picker and the start that follows it read the same
/// file, which for a large drama takes seconds.
struct LastRead {
    Path file;
    std::string hash;
    std::string key;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::shared_ptr<const QuilloraManifest> manifest;

    /// What the file is now; nothing when it cannot be read.
    static std::optional<LastRead> Of(const Path& file, const data::ManifestData& descriptor) {
        std::error_code error;
        LastRead now{.file = file, .hash = descriptor.hash, .key = descriptor.encryption_key};
        now.size = std::filesystem::file_size(file, error);
        if (!error) {
            now.written = std::filesystem::last_write_time(file, error);
        }
        return error ? std::nullopt : std::optional(std::move(now));
    }

    bool IsOf(const LastRead& other) const {
        return file == other.file && hash == other.hash && key == other.key && size == other.size &&
               written == other.written;
    }
};

struct ManifestsRead {
    std::optional<LastRead> last;
};

void Discard(const Path& file, const std::exception& error) {
    Shared<ManifestsRead>().last.reset();
    Log::Warning("{}: the cached manifest is unusable and is removed: {}", file.string(), error.what());
    std::error_code ignored;
    std::filesystem::remove_all(file, ignored);
}

}  // namespace

Task<std::shared_ptr<const QuilloraManifest>> Load(Path file, data::ManifestData descriptor) {
    std::optional<LastRead> now = LastRead::Of(file, descriptor);
    std::optional<LastRead>& last = Shared<ManifestsRead>().last;
    if (now && last && last->IsOf(*now)) {
        co_return last->manifest;
    }
    last.reset();
    std::shared_ptr<const QuilloraManifest> manifest;
    try {
        manifest = co_await OffMainThread<std::shared_ptr<const QuilloraManifest>>(
            [file, descriptor = std::move(descriptor), masterKey = content::Crypt::MasterKey()](std::stop_token stop) {
                auto read = std::make_unique<QuilloraManifest>(ReadWith(file, descriptor, masterKey, stop));
                StopIfAsked(stop);
                // Built here, and never again: a list that is only read may be read from any thread.
                read->GetAssets();
                return std::shared_ptr<const QuilloraManifest>(read.release(), Free);
            });
    } catch (const std::exception& error) {
        // Said and done here, where the log's readers are.
        Discard(file, error);
        throw;
    }
    std::error_code ignored;
    Log::Info("The manifest {}: {} bytes, {} episodes, {} resources", file.filename().string(),
              std::filesystem::file_size(file, ignored), manifest->Episodes.size(), manifest->GetAssets().size());
    if (now) {
        now->manifest = manifest;
        Shared<ManifestsRead>().last = std::move(now);
    }
    co_return manifest;
}

Task<std::shared_ptr<const QuilloraManifest>> Fetch(Path file, data::ManifestData descriptor) {
    if (!content::FileUtil::RemoveUnlessFile(file)) {
        const Handle<content::DownloadManager> downloads = content::DownloadManager::Instance();
        if (!downloads || !co_await downloads->DownloadAssetAsync(descriptor.url, file, DownloadParams(descriptor))) {
            throw Error("{}: the manifest could not be downloaded", file.filename().string());
        }
    }
    co_return co_await Load(std::move(file), std::move(descriptor));
}

void Forget(const Path& file) {
    Shared<ManifestsRead>().last.reset();
    std::error_code error;
    if (std::filesystem::remove_all(file, error) > 0) {
        Log::Warning("{}: the cached manifest led the start astray, and is fetched again", file.string());
    }
}

}  // namespace quillora::episode::ManifestCache
