#include "server/http/listener.h"

#include <cstring>

#include <httplib.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "server/http/connections.h"

namespace quillora::server {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
constexpr size_t WORKERS = 16;

/// A request that has arrived whole, read from memory, and its reply, written to memory.
class WholeExchange final : public httplib::Stream {
public:
    explicit WholeExchange(std::string request) : m_request(std::move(request)) {}

    bool is_readable() const override { return m_read < m_request.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override {
        const size_t count = std::min(size, m_request.size() - m_read);
        std::memcpy(ptr, m_request.data() + m_read, count);
        m_read += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        m_reply.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    // Every peer is on loopback, and no handler asks for its port.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = LOOPBACK;
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { get_remote_ip_and_port(ip, port); }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string TakeReply() { return std::move(m_reply); }

private:
    std::string m_request;
    size_t m_read = 0;
    std::string m_reply;
};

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

/// The library's server, which accepts the connections and reads the requests, with their bytes moved by Connections
/// instead of by its own workers.
class Listener::Server final : public httplib::Server {
public:
    std::string Answer(std::string request) {
        WholeExchange exchange(std::move(request));
        bool closed = false;
        process_request(exchange, true, closed, nullptr);
        return exchange.TakeReply();
    }

    std::function<void(Socket)> admit;

private:
    bool process_and_close_socket(socket_t socket) override {
        admit(Socket(socket));
        return true;
    }
};

Listener::Listener(int port, bool anyPortIfTaken) : m_server(std::make_unique<Server>()) {
    // Its queue only passes each new connection on.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(1); };
    m_server->set_payload_max_length(Connections::MAX_BODY_BYTES);
    m_server->set_tcp_nodelay(true);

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
    m_connections = std::make_unique<Connections>(
        WORKERS, [server = m_server.get()](std::string request) { return server->Answer(std::move(request)); });
    m_server->admit = [connections = m_connections.get()](Socket socket) { connections->Admit(std::move(socket)); };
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
    // Before the server, whose handlers its workers run.
    m_connections.reset();
}

}  // namespace quillora::server
