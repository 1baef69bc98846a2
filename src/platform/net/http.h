#pragma once

#include <chrono>
#include <memory>

#include "platform/core/runtime.h"
#include "platform/net/http_message.h"

namespace quillora::inline platform {

class HttpTransfer;

/// Carries out the app's web requests on a thread of its own, and hands finished ones over in the frame's I/O phase.
/// Certificates are checked. Only a GET without "Authorization" follows redirects, and only within the scheme, host and
/// port that it asked; a redirect elsewhere fails it.
class HttpClient : public System {
public:
    HttpClient();
    ~HttpClient() override;

    /// The requests that are neither done nor cancelled.
    size_t PendingCount() const { return m_pending; }

    void OnPhase(Phase phase) override;

private:
    friend class WebRequest;
    class Worker;

    void Start(std::shared_ptr<HttpTransfer> transfer);
    void Cancel(HttpTransfer& transfer);

    std::unique_ptr<Worker> m_worker;
    size_t m_pending = 0;
};

/// A web request in flight. Making one starts it, and destroying it cancels it. A server that stalls fails it after
/// the request's patience, so it always ends.
///
///     WebRequest request({.url = url});
///     co_await Until([&] { return request.IsDone(); });
class WebRequest {
public:
    explicit WebRequest(HttpRequest request);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    bool IsDone() const;
    /// From 0 to 1; stays 0 until the end when the reply does not announce its length.
    float Progress() const;
    /// Empty until the request is done.
    const HttpResponse& Response() const;

private:
    Handle<HttpClient> m_client;
    std::shared_ptr<HttpTransfer> m_transfer;
};

/// Finishes a GET before it returns, on any thread and with no frames running, bounded in time as any request is.
HttpResponse BlockingGet(std::string url, std::chrono::seconds patience = HttpRequest::DEFAULT_PATIENCE);

}  // namespace quillora::inline platform
