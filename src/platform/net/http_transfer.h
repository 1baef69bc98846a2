#pragma once

#include <array>
#include <atomic>
#include <memory>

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
    std::string TooLargeError() const;

    HttpRequest m_request;
    /// Set on the worker thread when the reply outgrew the request's limit.
    bool m_tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_headerList{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_handle{nullptr, curl_easy_cleanup};
};

}  // namespace quillora::inline platform
