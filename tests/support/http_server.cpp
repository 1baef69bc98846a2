/*
 * Serves GET and POST on the loopback address from threads of its own, answering with what the
 * test's handler returns. Each request is recorded before the handler sees it, and the reply's
 * body is then sent by a provider that can repeat it, break it off or hold it until its path is
 * released. One mutex guards what the test and the server's threads share.
 */
#include "support/http_server.h"

#include <mutex>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

namespace quillora::test {

using namespace std::chrono_literals;

struct HttpServer::State {
    void Answer(const httplib::Request& from, httplib::Response& response) {
        Request request{from.method, from.path, {}, from.body};
        for (const auto& [name, value] : from.headers) {
            request.headers.Set(name, value);
        }
        // Held through the handler, so handlers run one at a time in the order of the record. A
        // handler must not call Requests, Stalled or Release, which lock the same mutex. The body
        // providers run after this returns, so they can take it.
        const std::scoped_lock lock(mutex);
        requests.push_back(request);
        Reply reply = handler(request);
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        if (reply.endless && !reply.body.empty()) {
            response.set_chunked_content_provider(
                "application/octet-stream", [this, body = std::move(reply.body)](size_t, httplib::DataSink& sink) {
                    // Nothing marks the body as done, so it is asked for and sent again until the
                    // server stops or a write fails.
                    return !Stopping() && sink.write(body.data(), body.size());
                });
        } else if (const size_t size = reply.body.size(); size > 0) {
            response.set_content_provider(
                size, "application/octet-stream",
                [this, path = request.path, reply = std::move(reply)](size_t, size_t, httplib::DataSink& sink) {
                    // The full size is already declared when a cut reply sends half and returns
                    // false, which ends the connection: of 100 bytes the client gets 50.
                    return (!reply.stall || Stall(path, sink)) &&
                           sink.write(reply.body.data(), reply.body.size() / (reply.cut ? 2 : 1)) && !reply.cut;
                });
        }
    }

    bool Stopping() {
        const std::scoped_lock lock(mutex);
        return stopping;
    }

    /// Answers whether the reply was released.
    bool Stall(const std::string& path, httplib::DataSink& sink) {
        std::unique_lock lock(mutex);
        peakStalled = std::max(peakStalled, ++stalled);
        // The lock is let go during each sleep so that Release and other replies can get in. A
        // path stays released, so later requests for it do not wait.
        while (!released.contains(path) && !stopping && sink.is_writable()) {
            lock.unlock();
            std::this_thread::sleep_for(2ms);
            lock.lock();
        }
        --stalled;
        return released.contains(path);
    }

    std::function<Reply(const Request&)> handler;
    httplib::Server server;
    int port = 0;
    std::thread thread;

    std::mutex mutex;
    std::vector<Request> requests;
    std::set<std::string> released;
    int stalled = 0;
    int peakStalled = 0;
    bool stopping = false;
};

HttpServer::HttpServer(std::function<Reply(const Request&)> handler) : m_state(std::make_unique<State>()) {
    // More threads than the client may use, so that the server is never what limits it.
    constexpr size_t THREADS = 16;
    State& state = *m_state;
    state.handler = std::move(handler);
    state.server.new_task_queue = [] { return new httplib::ThreadPool(THREADS); };
    state.server.set_tcp_nodelay(true);
    const auto answer = [&state](const auto& request, auto& response) { state.Answer(request, response); };
    state.server.Get(".*", answer).Post(".*", answer);
    // Binding comes before the thread starts, so the port is known to Url once the constructor
    // returns.
    state.port = state.server.bind_to_any_port("127.0.0.1");
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    while (!state.server.is_running()) {
        std::this_thread::sleep_for(1ms);
    }
}

HttpServer::~HttpServer() {
    {
        const std::scoped_lock lock(m_state->mutex);
        // Raised before the stop, because a stalled or endless reply would otherwise keep its
        // thread busy and the join waiting. The lock ends with this block, since those replies
        // need it to see the flag.
        m_state->stopping = true;
    }
    m_state->server.stop();
    m_state->thread.join();
}

std::string HttpServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", m_state->port, path);
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
    const std::scoped_lock lock(m_state->mutex);
    return m_state->requests;
}

int HttpServer::Stalled() const {
    const std::scoped_lock lock(m_state->mutex);
    return m_state->stalled;
}

int HttpServer::PeakStalled() const {
    const std::scoped_lock lock(m_state->mutex);
    return m_state->peakStalled;
}

void HttpServer::Release(const std::string& path) {
    const std::scoped_lock lock(m_state->mutex);
    m_state->released.insert(path);
}

}  // namespace quillora::test
