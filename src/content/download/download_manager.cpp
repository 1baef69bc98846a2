/*
 * Runs a queue of web requests on a per-frame loop, and turns finished downloads into files and
 * textures. Assets are checked, encrypted when a key is given, and written to the caller's path;
 * pictures go to a file named by a hash of their url, which counts as cached until it is too old.
 * Both kinds poll their request once a frame and lower the retry count after a failed attempt.
 * Textures come from a shared pool, whose references DestroyAllDownload gives back, or from the
 * picture budget.
 */
#include "content/download/download_manager.h"

#include "content/storage/crypt.h"
#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "platform/codec/base64.h"
#include "platform/core/background.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/scene/component_type.h"

namespace quillora::content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view S3_KEY = "s3_encryption_key";
constexpr std::string_view ENCRYPTION_KEY = "encryption_key";
constexpr std::string_view RETRY = "retry";
constexpr std::string_view HASH_HEADER = "x-amz-meta-customhash";
constexpr double SECONDS_PER_HOUR = 3600;

/// The pictures that downloads hand out, shared by every manager of the running app.
struct ImagePool {
    // Set before the first load: with its default count limit of 0 the pool would be emptied ahead
    // of each new texture.
    ImagePool() {
        textures.SetLimitCount(DownloadManager::TEX_CACHE_COUNT);
        textures.SetMemLimitCount(DownloadManager::MEM_LIMIT_COUNT);
    }

    SharedTextures textures;
};

std::string Describe(const DownloadParam& value) {
    return std::visit([](const auto& held) { return fmt::format("{}", held); }, value);
}

/// The wall-clock time of the file's last write, in seconds since 1970; nothing when it is not a file.
std::optional<double> WriteTime(const Path& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error || !fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    // The file clock may count from another epoch, so its time is converted before it can be
    // compared with Clock::UtcNow.
    return std::chrono::duration<double>(std::chrono::file_clock::to_sys(time).time_since_epoch()).count();
}

void SetWriteTime(const Path& path, double utcSeconds) {
    const auto time = std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(utcSeconds)));
    std::error_code ignored;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(time), ignored);
}

}  // namespace

REGISTER_COMPONENT(DownloadManager, Component);

void DownloadManager::OnCreate() {
    if (RemoveIfDuplicate()) {
        return;
    }
    TexturePool();
}

SharedTextures& DownloadManager::TexturePool() {
    return Shared<ImagePool>().textures;
}

// Files on disk stay. A texture in m_texturesList loses the pool's reference but keeps the one
// taken for its caller, so it survives until DestroyAllDownload.
void DownloadManager::ClearCachedPool() {
    TexturePool().Clear();
    Shared<PictureBudget>().Clear();
}

std::optional<DownloadParam> DownloadParams::Get(const std::string& name) const {
    const auto found = m_values->find(name);
    return found == m_values->end() ? std::nullopt : std::optional(found->second);
}

// The queue.

void DownloadManager::AddDownloadQueue(std::shared_ptr<WWW2> www) {
    StartTask(AddToQueue(std::move(www)));
}

Routine DownloadManager::AddToQueue(std::shared_ptr<WWW2> www) {
    // A request that arrives during a cancellation waits here; added at once, it would be disposed
    // and cleared along with the old ones.
    while (isAbortDownload) {
        co_await NextFrame();
    }
    DownloadQueue.emplace(www->Key(), www);
    if (!isQueueCheckRunning) {
        StartTask(DownloadQueueCheck());
    }
}

// Takes one step per frame. While the flag is set, AddToQueue just adds its request and this loop
// picks it up; clearing the flag tells CancelQueue that the loop no longer walks the queue.
Routine DownloadManager::DownloadQueueCheck() {
    isQueueCheckRunning = true;
    while (!DownloadQueue.empty() && !isAbortDownload) {
        QueueStep();
        co_await NextFrame();
    }
    isQueueCheckRunning = false;
}

void DownloadManager::QueueStep() {
    // Keys are gathered first because erasing inside the loop would invalidate the iterator it
    // stands on.
    std::vector<std::string> done;
    for (const auto& [key, www] : DownloadQueue) {
        if (www->IsDone()) {
            done.push_back(key);
        }
    }
    for (const std::string& key : done) {
        DownloadQueue.erase(key);
    }
    // The first five (three) in the queue may run, so a request waits for those ahead of it, not only for a free place.
    int remote = 0;
    int local = 0;
    for (const auto& [key, www] : DownloadQueue) {
        // Running requests count too: with a limit of five, the sixth remote request fails 5 < 5
        // and waits until one ahead of it is erased. Those in the first places get Start again
        // every frame, so Start has to bear repeated calls.
        int& considered = www->IsLocalFile() ? local : remote;
        if (considered++ < (www->IsLocalFile() ? MaxLocalFileDownloads : MaxParallelDownloads)) {
            www->Start();
        }
    }
}

void DownloadManager::DestroyAllDownload() {
    // Gives back the reference that Load took for each picture handed out; the pool keeps its own
    // until eviction.
    for (const SharedTextures::ResourcePtr& holder : m_texturesList) {
        holder->RefDec();
    }
    m_texturesList.clear();
    if (isQueueCheckRunning) {
        StartTask(CancelQueue());
    }
}

Routine DownloadManager::CancelQueue() {
    // Order matters: the flag stops the loop, the wait lets it leave, and then the queue is
    // disposed and cleared within one turn. The flag falls last, which lets requests waiting in
    // AddToQueue enter an empty queue.
    isAbortDownload = true;
    while (isQueueCheckRunning) {
        co_await NextFrame();
    }
    for (const auto& [key, www] : DownloadQueue) {
        www->Dispose();
    }
    DownloadQueue.clear();
    isQueueCheckRunning = false;
    isAbortDownload = false;
}

// Downloads.

std::optional<DownloadManager::Params> DownloadManager::ReadParams(const DownloadParams& param,
                                                                   bool readEncryptionKey) {
    Params read;
    // Unknown names are skipped, but a known one of the wrong type fails the whole reading: a
    // retry given as the text "3" yields nothing, not a default.
    for (const auto& [name, value] : param) {
        if (name == S3_KEY || (name == ENCRYPTION_KEY && readEncryptionKey)) {
            const auto* text = std::get_if<std::string>(&value);
            if (!text) {
                return std::nullopt;
            }
            (name == S3_KEY ? read.s3Key : read.encryptionKey) = *text;
        } else if (name == RETRY) {
            const auto* count = std::get_if<int>(&value);
            if (!count) {
                return std::nullopt;
            }
            read.retry = *count;
        }
    }
    return read;
}

// S3's headers for encryption with a customer's own key. The hash is taken of the raw key, not of
// its Base64 text, so that the server can verify what it decodes. An empty key sends none of them.
HttpHeaders DownloadManager::CustomerKeyHeaders(const std::string& key) {
    HttpHeaders headers;
    if (!key.empty()) {
        headers.Set("x-amz-server-side-encryption-customer-algorithm", "AES256");
        headers.Set("x-amz-server-side-encryption-customer-key", Base64Encode(AsBytes(key)));
        headers.Set("x-amz-server-side-encryption-customer-key-MD5", Base64Encode(FileUtil::GetHash(key)));
    }
    return headers;
}

bool DownloadManager::PassesBodyCheck(const WWW2& www) {
    return PassesBodyCheck(www.ResponseHeaders().Get(HASH_HEADER), www.Bytes());
}

bool DownloadManager::PassesBodyCheck(const std::optional<std::string>& announced, ByteView body) {
    // Compared exactly: an upper-case hash never matches.
    return !announced || *announced == FileUtil::CalcMd5(body);
}

Routine DownloadManager::AwaitRequest(std::shared_ptr<WWW2> www, ProgressCallback progress) {
    while (!www->IsDone()) {
        // Progress is reported once the request has started and stops as soon as it is done, so
        // the last value may be short of the end.
        if (progress && www->Started()) {
            progress(www->Progress());
        }
        co_await NextFrame();
    }
}

void DownloadManager::DownloadAsset(std::string url, Path path, DownloadParams param, Callback cbSuccess,
                                    Callback cbFailed, ProgressCallback cbProgress) {
    StartTask(RunAssetDownload(std::move(url), std::move(path), std::move(param), std::move(cbSuccess),
                               std::move(cbFailed), std::move(cbProgress)));
}

Completion<bool> DownloadManager::DownloadAssetAsync(std::string url, Path path, DownloadParams param,
                                                     ProgressCallback cbProgress) {
    Completion<bool> done;
    DownloadAsset(
        std::move(url), std::move(path), std::move(param), [done] { done.Resolve(true); },
        [done] { done.Resolve(false); }, std::move(cbProgress));
    return done;
}

Routine DownloadManager::RunAssetDownload(std::string url, Path path, DownloadParams param, Callback cbSuccess,
                                          Callback cbFailed, ProgressCallback cbProgress) {
    // Each turn is one attempt, with a request of its own.
    while (true) {
        Log::Info("Downloading.url: {}", url);
        for (const auto& [name, value] : param) {
            const bool secret = name == S3_KEY || name == ENCRYPTION_KEY;
            Log::Info("{}: ${}", name, secret ? "" : Describe(value));
        }
        const std::optional<Params> params = ReadParams(param, true);
        if (!params) {
            if (cbFailed) {
                cbFailed();
            }
            co_return;
        }

        const std::shared_ptr<WWW2> www =
            WWW2::Create(url, std::nullopt, CustomerKeyHeaders(params->s3Key), MAX_ASSET_BYTES);
        co_await AwaitRequest(www, cbProgress);
        // A cancelled request ends here without either callback and without another attempt.
        if (www->IsDisposed()) {
            co_return;
        }
        bool stored = false;
        if (www->Error().empty()) {
            // Checking, encrypting and writing a large file would hold frames, so that is done on a thread of its
            // own, on a copy of the body: a cancelled request gives its own up.
            stored = co_await OffMainThread<bool>([body = ToBytes(www->Bytes()),
                                                   announced = www->ResponseHeaders().Get(HASH_HEADER), path, url,
                                                   key = params->encryptionKey,
                                                   vector = Crypt::MasterKey()](std::stop_token) {
                // The announced hash is compared with the body as received, so the check has to
                // come before encryption changes the bytes.
                if (!PassesBodyCheck(announced, body)) {
                    return false;
                }
                try {
                    if (key.empty()) {
                        return FileIOManager::Write(path, body);
                    }
                    return FileIOManager::Write(path, Crypt::EncryptAES(body, vector, key, Crypt::CRYPT_TYPE::AES_256));
                } catch (const std::exception& failure) {
                    // A key of the wrong size is a failed attempt like any other.
                    Log::Warning("The download of {} cannot be encrypted: {}", url, failure.what());
                    return false;
                }
            });
        }
        www->Dispose();
        if (stored) {
            if (cbSuccess) {
                cbSuccess();
            }
            co_return;
        }
        // A retry value of 2 allows three attempts: they read 2, 1 and 0, and the last one gives
        // up because 0 < 1.
        if (params->retry < 1) {
            if (cbFailed) {
                cbFailed();
            }
            co_return;
        }
        param.Set(std::string(RETRY), params->retry - 1);
    }
}

// A cached picture is handed out before this call returns; otherwise the callback runs from the
// download's task once the file is stored. It receives null when the pool cannot load that file.
void DownloadManager::DownloadTexture(std::string url, DownloadParams param, TextureCallback cb,
                                      ProgressCallback progressCB, Callback cbFailed) {
    Callback onStored;
    if (cb) {
        // Run by this manager's own task, or at once.
        onStored = [this, url, cb = std::move(cb)] { HandOutPicture(url, cb); };
    }
    FetchPicture(std::move(url), std::move(param), std::move(onStored), std::move(progressCB), std::move(cbFailed));
}

void DownloadManager::CachePicture(std::string url, DownloadParams param, Callback cbStored, Callback cbFailed) {
    FetchPicture(std::move(url), std::move(param), std::move(cbStored), nullptr, std::move(cbFailed));
}

TexturePtr DownloadManager::ShownPicture(std::string_view url, int maxWidth, int maxHeight) {
    // The age of the file decides first: once it is too old the answer is null, even while the
    // budget still holds the decoded picture. No download is started here.
    if (!IsCached(url)) {
        return nullptr;
    }
    return Shared<PictureBudget>().Load(GetCachePath(url), maxWidth, maxHeight);
}

void DownloadManager::FetchPicture(std::string url, DownloadParams param, Callback onStored,
                                   ProgressCallback progressCB, Callback cbFailed) {
    if (!IsCached(url)) {
        StartTask(RunTextureDownload(std::move(url), std::move(param), std::move(onStored), std::move(progressCB),
                                     std::move(cbFailed)));
    } else if (onStored) {
        onStored();
    }
}

void DownloadManager::HandOutPicture(const std::string& url, const TextureCallback& cb) {
    SharedTextures::ResourcePtr holder = TexturePool().Load(GetCachePath(url).string());
    if (!holder) {
        cb(nullptr);
        return;
    }
    // Load has already added this caller's reference. A picture handed out twice stands in the
    // list twice, and so gets two RefDec calls.
    m_texturesList.push_back(holder);
    cb(holder->res);
}

Routine DownloadManager::RunTextureDownload(std::string url, DownloadParams param, Callback onStored,
                                            ProgressCallback progressCB, Callback cbFailed) {
    // Pictures are stored as they come: their encryption key is not even read.
    const std::optional<Params> params = ReadParams(param, false);
    if (!params) {
        if (cbFailed) {
            cbFailed();
        }
        co_return;
    }
    // Another download may have stored the file since FetchPicture looked, in which case this
    // reads it locally.
    const std::shared_ptr<WWW2> www = getCachedWWW(url, std::nullopt, CustomerKeyHeaders(params->s3Key));
    co_await AwaitRequest(www, progressCB);
    if (www->IsDisposed()) {
        co_return;
    }
    // The hash check rests on a response header, so a local file goes without it.
    const bool succeeded = www->Error().empty() && (www->IsLocalFile() || PassesBodyCheck(*www));
    if (succeeded) {
        // Stored before the callback, because HandOutPicture loads the texture from that file.
        CacheIfNotCached(*www, url);
        if (onStored) {
            onStored();
        }
    }
    www->Dispose();
    if (succeeded) {
        co_return;
    }
    if (params->retry < 1) {
        if (cbFailed) {
            cbFailed();
        }
        co_return;
    }
    param.Set(std::string(RETRY), params->retry - 1);
    FetchPicture(std::move(url), std::move(param), std::move(onStored), std::move(progressCB), std::move(cbFailed));
}

// The image cache.

Path DownloadManager::GetCachePath(std::string_view url) {
    // The whole url is the identity: two that differ in one query value are stored as two files.
    return FileIOManager::TemporaryCachePath() / IMAGE_CACHE_DIRECTORY / FileUtil::GetHashString(url);
}

bool DownloadManager::IsCached(std::string_view url) {
    const std::optional<double> written = WriteTime(GetCachePath(url));
    // A file written 7200 seconds ago is 2 hours old. An age equal to the limit still counts as
    // cached, and so does a stamp in the future, whose age is negative.
    return written && (Clock::UtcNow() - *written) / SECONDS_PER_HOUR <= CACHED_HOUR;
}

std::shared_ptr<WWW2> DownloadManager::getCachedWWW(const std::string& url, std::optional<Bytes> postData,
                                                    HttpHeaders headers) {
    if (IsCached(url)) {
        return WWW2::CreateLocal(GetCachePath(url), MAX_PICTURE_BYTES);
    }
    return WWW2::Create(url, std::move(postData), std::move(headers), MAX_PICTURE_BYTES);
}

void DownloadManager::CacheIfNotCached(const WWW2& www, std::string_view url) {
    const Path path = GetCachePath(url);
    if (!www.Error().empty()) {
        if (IsCached(url)) {
            FileIOManager::Delete(path);
        }
    } else if (!IsCached(url) && FileIOManager::Write(path, www.Bytes())) {
        // Stamped by the app's clock, by which its age is judged. Using it does not make it younger.
        SetWriteTime(path, Clock::UtcNow());
    }
}

}  // namespace quillora::content
