#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/files.h"
#include "platform/net/http.h"

namespace quillora::content {

/// A web request that waits its turn in the download queue. Making one queues it; the queue starts it when fewer than
/// five remote (or three local-file) requests ahead of it are still under way. Its owner polls IsDone and disposes it.
class WWW2 {
public:
    /// Without a body, a GET. Without a download manager the request fails at once, and so does an address that is
    /// not http or https. A reply larger than `maxBodySize` fails it too.
    static std::shared_ptr<WWW2> Create(std::string url, std::optional<Bytes> postData = std::nullopt,
                                        HttpHeaders headers = {},
                                        size_t maxBodySize = HttpRequest::DEFAULT_MAX_BODY_SIZE);
    /// Reads a file that the app itself stored, in its turn among the local requests.
    static std::shared_ptr<WWW2> CreateLocal(const Path& file, size_t maxBodySize = HttpRequest::DEFAULT_MAX_BODY_SIZE);

    WWW2(std::string url, std::optional<Bytes> postData, HttpHeaders headers, bool localFile, size_t maxBodySize);
    WWW2(const WWW2&) = delete;
    WWW2& operator=(const WWW2&) = delete;

    /// Sends the request, with backslashes in its URL turned into slashes.
    void Start();
    /// Cancels the request if it runs. A disposed request counts as done, and its owner ends without a word.
    void Dispose();

    /// True once disposed; false until started.
    bool IsDone() const;
    bool Started() const { return m_request != nullptr; }
    bool IsDisposed() const { return m_disposed; }
    bool IsLocalFile() const { return m_isLocalFile; }
    const std::string& Key() const { return m_key; }
    const WebRequest* W3() const { return m_request.get(); }

    /// Empty on success, and also while the request has not started or is disposed.
    std::string Error() const;
    /// The body; empty while there is none.
    std::string Text() const;
    ByteView Bytes() const;
    const HttpHeaders& ResponseHeaders() const;
    float Progress() const;

    const std::string url;
    const std::optional<quillora::Bytes> postData;
    const HttpHeaders headers;

private:
    friend class DownloadManager;

    /// What a request that was never started answers.
    const HttpResponse* Finished() const;

    static std::shared_ptr<WWW2> Queue(std::shared_ptr<WWW2> www);

    std::string m_key;
    bool m_isLocalFile;
    size_t m_maxBodySize;
    bool m_disposed = false;
    std::unique_ptr<WebRequest> m_request;
    /// Set when no queue could take the request.
    std::optional<HttpResponse> m_failure;
};

}  // namespace quillora::content
