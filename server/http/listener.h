#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "server/http/exchange.h"

namespace quillora::server {

class Connections;

/// Serves HTTP on loopback for as long as it exists, handing each request to one function on a worker thread. Only a
/// request that has arrived whole reaches a worker, so clients that send slowly or not at all keep nobody waiting.
class Listener {
public:
    using Handler = std::function<Reply(Request)>;

    /// Takes the port, or a free one for 0; raises an `Error` when it cannot. Connections wait until Serve.
    Listener(int port, bool anyPortIfTaken);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    /// Waits for the requests that are being answered.
    ~Listener();

    [[nodiscard]] int Port() const { return m_port; }
    void Serve(Handler handler);

private:
    class Server;

    std::unique_ptr<Server> m_server;
    std::unique_ptr<Connections> m_connections;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace quillora::server
