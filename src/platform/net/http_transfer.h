#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "platform/net/http_message.h"

namespace quillora::inline platform {

/// One request as libcurl carries it out. Until it is finished, other threads touch only the atomic members.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpRequest request) : m_request(std::move(request)) {}

    /// The handle to run; null when the transfer is already over, as a local file's is.
    CURL* Begin();
    void Finish(CURLcode result);

    HttpResponse response;
    std::atomic<float> progress = 0.0f;
    std::atomic<bool> cancelled = false;
    /// Set by the main thread when it has taken the finished transfer over.
    bool delivered = false;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    void ReadLocalFile();
    void SetHeaders();
    void SetTimeBounds();
    /// Whether a redirect to `location`, which may be relative, keeps to the scheme, host and port asked for.
    bool StaysAtOrigin(std::string_view location) const;

    HttpRequest m_request;
    /// Where redirects may lead; nothing when they are not followed.
    std::optional<std::string> m_origin;
    /// The status of the reply whose headers are arriving.
    int m_status = 0;
    /// Why the transfer was broken off on the worker thread: a reply too large, or a redirect elsewhere.
    std::string m_refusal;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_headerList{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_handle{nullptr, curl_easy_cleanup};
};

}  // namespace quillora::inline platform
