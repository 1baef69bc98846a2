#include "server/http/listener.h"

#include <httplib.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace quillora::server {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
constexpr size_t WORKERS = 16;
constexpr size_t MAX_REQUEST_BYTES = size_t{16} << 20;

Request FromWire(const httplib::Request& wire) {
    Request request{.path = wire.path, .body = wire.body};
    for (const auto& [name, value] : wire.headers) {
        request.headers[ToLower(name)] = value;
    }
    return request;
}

void ToWire(Reply reply, httplib::Response& wire) {
    wire.status = reply.httpStatus;
    for (const auto& [name, value] : reply.headers) {
        wire.set_header(name, value);
    }
    if (!reply.cutShort) {
        wire.set_header("Content-Type", reply.contentType);
        wire.body = std::move(reply.body);
        return;
    }
    wire.set_content_provider(reply.body.size() + 1, reply.contentType,
                              [body = reply.body](size_t /*offset*/, size_t /*length*/, httplib::DataSink& sink) {
                                  sink.write(body.data(), body.size() / 2);
                                  return false;
                              });
}

}  // namespace

Listener::Listener(int port, bool anyPortIfTaken) : m_server(std::make_unique<httplib::Server>()) {
    m_server->new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
    m_server->set_payload_max_length(MAX_REQUEST_BYTES);
    m_server->set_tcp_nodelay(true);
    // An idle connection would hold its worker, and the app's exit, for seconds.
    m_server->set_keep_alive_max_count(1);

    // The library's own options would let two servers share a port.
    const auto listening = std::make_shared<socket_t>();
    m_server->set_socket_options([listening](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        *listening = socket;
    });
    if (port != 0 && m_server->bind_to_port(LOOPBACK, port)) {
        m_port = port;
    } else if (port == 0 || anyPortIfTaken) {
        m_port = m_server->bind_to_any_port(LOOPBACK);
    }
    if (m_port <= 0) {
        throw Error("The local server cannot listen on {}:{}", LOOPBACK, port);
    }
    // Its backlog of five overflows when several downloads start at once, and each overflow costs a second.
    listen(*listening, SOMAXCONN);
}

void Listener::Serve(Handler handler) {
    const auto answer = [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        try {
            ToWire(handler(FromWire(request)), response);
        } catch (const std::exception& error) {
            Log::Warning("The local server failed to answer: {}", error.what());
            response.status = 500;
        }
    };
    m_server->Get("/objects/[0-9a-f]{32}", answer);
    m_server->Post("/api|/oauth/token", answer);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop that came before the loop runs would be lost.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

Listener::~Listener() {
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

}  // namespace quillora::server
