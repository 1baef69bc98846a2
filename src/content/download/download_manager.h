#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "content/cache/picture_budget.h"
#include "content/cache/shared_textures.h"
#include "content/download/www2.h"
#include "foundation/scene_singleton.h"
#include "platform/core/ordered_map.h"

namespace quillora::content {

/// A value of a download's parameters: "s3_encryption_key" and "encryption_key" are text, "retry" an integer. A value
/// of another kind makes the download fail at once.
using DownloadParam = std::variant<std::string, int, bool, double>;

/// A download's parameters by name. Copies share one table, so a caller that keeps a copy reads what the download
/// writes back into it: the "retry" count that is left after each failed attempt.
class DownloadParams {
public:
    using Table = std::map<std::string, DownloadParam>;

    DownloadParams() : DownloadParams(Table{}) {}
    DownloadParams(std::initializer_list<Table::value_type> values) : DownloadParams(Table(values)) {}
    DownloadParams(Table values) : m_values(std::make_shared<Table>(std::move(values))) {}

    /// Nothing when the table lacks `name`.
    std::optional<DownloadParam> Get(const std::string& name) const;
    void Set(const std::string& name, DownloadParam value) { (*m_values)[name] = std::move(value); }
    auto begin() const { return m_values->cbegin(); }
    auto end() const { return m_values->cend(); }

private:
    std::shared_ptr<Table> m_values;
};

/// Fetches content files through one queue that runs at most five remote and three local-file requests at once, in
/// order. Assets are checked against the hash that the object store announces, optionally encrypted, and written
/// whole or not at all; pictures are kept for 300 hours in an image cache on disk and handed out from a small pool.
///
/// A download that is cancelled calls none of its callbacks. Everything runs in tasks of this component.
class DownloadManager : public SceneSingleton<DownloadManager> {
public:
    static constexpr int MaxParallelDownloads = 5;
    static constexpr int MaxLocalFileDownloads = 3;
    static constexpr double CACHED_HOUR = 300;
    static constexpr std::string_view IMAGE_CACHE_DIRECTORY = "cache";
    static constexpr int TEX_CACHE_COUNT = 8;
    static constexpr int MEM_LIMIT_COUNT = 1048576;
    /// What a downloaded picture may weigh: a 4096 x 4096 PNG that hardly compresses.
    static constexpr size_t MAX_PICTURE_BYTES = 32 << 20;
    /// What an asset may weigh: a chapter's pack or one film.
    static constexpr size_t MAX_ASSET_BYTES = 256 << 20;

    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;
    using TextureCallback = std::function<void(const TexturePtr&)>;

    void AddDownloadQueue(std::shared_ptr<WWW2> www);
    /// Gives back the pictures handed out and cancels every queued request.
    void DestroyAllDownload();

    /// Fetches `url` into the file `path`, trying again `retry` more times; each retry lowers the count in `param`.
    /// Each callback may be empty.
    void DownloadAsset(std::string url, Path path, DownloadParams param, Callback cbSuccess, Callback cbFailed,
                       ProgressCallback cbProgress = nullptr);
    /// Completes with whether the asset was stored; never, when the download is cancelled.
    Completion<bool> DownloadAssetAsync(std::string url, Path path, DownloadParams param,
                                        ProgressCallback cbProgress = nullptr);
    /// `cb` gets the picture, or null when it cannot be decoded; `cbFailed` runs when the download fails for good.
    void DownloadTexture(std::string url, DownloadParams param, TextureCallback cb,
                         ProgressCallback progressCB = nullptr, Callback cbFailed = nullptr);
    /// Fetches the picture of `url` into the image cache without decoding it: `cbStored` runs once the file is there
    /// (at once when it already is), `cbFailed` when the download fails for good. A list shows it with ShownPicture.
    void CachePicture(std::string url, DownloadParams param, Callback cbStored, Callback cbFailed = nullptr);
    /// The cached picture of `url`, decoded to fit within `maxWidth` x `maxHeight` pixels and held under the lists'
    /// budget; null when it is not cached or is no picture.
    static TexturePtr ShownPicture(std::string_view url, int maxWidth, int maxHeight);

    static Path GetCachePath(std::string_view url);
    /// The picture of `url` was stored at most 300 hours ago by the app's clock.
    static bool IsCached(std::string_view url);
    /// A queued request: for a picture in the cache, of its file.
    static std::shared_ptr<WWW2> getCachedWWW(const std::string& url, std::optional<Bytes> postData,
                                              HttpHeaders headers);
    /// After a success, stores the picture unless a valid copy exists; after a failure, forgets the copy.
    static void CacheIfNotCached(const WWW2& www, std::string_view url);
    /// Empties the picture pool and the lists' pictures.
    static void ClearCachedPool();
    static SharedTextures& TexturePool();

    /// The requests in the queue, started or not.
    size_t QueuedCount() const { return DownloadQueue.size(); }
    bool IsQueueCheckRunning() const { return isQueueCheckRunning; }

protected:
    void OnCreate() override;

private:
    struct Params {
        std::string s3Key;
        std::string encryptionKey;
        int retry = 0;
    };

    Routine AddToQueue(std::shared_ptr<WWW2> www);
    Routine DownloadQueueCheck();
    void QueueStep();
    Routine CancelQueue();
    Routine RunAssetDownload(std::string url, Path path, DownloadParams param, Callback cbSuccess, Callback cbFailed,
                             ProgressCallback cbProgress);
    /// Stores the picture of `url` in the image cache unless it is there, then runs `onStored`.
    void FetchPicture(std::string url, DownloadParams param, Callback onStored, ProgressCallback progressCB,
                      Callback cbFailed);
    Routine RunTextureDownload(std::string url, DownloadParams param, Callback onStored, ProgressCallback progressCB,
                               Callback cbFailed);
    /// Waits for the request, reporting its progress.
    static Routine AwaitRequest(std::shared_ptr<WWW2> www, ProgressCallback progress);
    void HandOutPicture(const std::string& url, const TextureCallback& cb);

    /// Nothing when a value that is read has the wrong kind.
    static std::optional<Params> ReadParams(const DownloadParams& param, bool readEncryptionKey);
    static HttpHeaders CustomerKeyHeaders(const std::string& key);
    /// The reply carries no hash, or the one of its body.
    static bool PassesBodyCheck(const WWW2& www);
    static bool PassesBodyCheck(const std::optional<std::string>& announced, ByteView body);

    OrderedMap<std::string, std::shared_ptr<WWW2>> DownloadQueue;
    std::vector<SharedTextures::ResourcePtr> m_texturesList;
    bool isQueueCheckRunning = false;
    bool isAbortDownload = false;
};

}  // namespace quillora::content
