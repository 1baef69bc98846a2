#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "foundation/scene_singleton.h"
#include "platform/net/tcp.h"

namespace quillora::devtools {

/// The remote-play listener: an outside tool connects, receives a greeting with the device name and sends texts,
/// which are collected in arrival order. It speaks no login and no framing, so nothing in the app starts it.
class TCPServer : public SceneSingleton<TCPServer> {
public:
    static constexpr std::uint16_t PORT = 8052;
    /// How long a failing accept waits before it tries again.
    static constexpr double ACCEPT_RETRY_SECONDS = 1.0;

    /// Starts the listening thread on `port` (0 takes a free one), and answers once it listens or has failed.
    void StartListening(std::uint16_t port = PORT);
    /// The port listened on; 0 before it listens or after it failed.
    std::uint16_t ListeningPort() const;

    /// The body of the listening thread: serves one client at a time, for ever or until a stop request.
    void ListenForIncommingRequests(const std::stop_token& stop, std::uint16_t port);

    /// `{"deviceName":"<name>"}`.
    std::string HandShake() const;
    /// Writes the text to the client being served, if any.
    void SendMessage(const std::string& message);
    /// Handles one remote-play message; a "Play" starts a chapter from a local content server.
    void OnMessage(const std::string& message);

    /// Every chunk of text received so far, in arrival order.
    std::vector<std::string> Messages() const;
    /// The name sent in the greeting; "Unknow" until something sets it.
    std::string deviceName = "Unknow";

protected:
    void OnDestroy() override;

private:
    /// The thread's view of this object; it outlives the object until the thread has ended.
    struct Shared {
        mutable std::mutex mutex;
        std::vector<std::string> messages;
        std::shared_ptr<TcpConnection> client;
        std::optional<std::uint16_t> port;
        bool ready = false;
        std::condition_variable_any readyChanged;
        std::string greeting;
    };
    static void Listen(const std::stop_token& stop, std::uint16_t port, const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::jthread m_tcpListenerThread;
};

}  // namespace quillora::devtools
