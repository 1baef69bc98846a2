/*
 * Runs a TCP listener on its own thread and exchanges data with it through one block guarded by a
 * mutex. StartListening prepares the greeting, starts the thread and waits until it reports a port
 * or a failure. The thread then greets one client at a time and stores the texts it reads, while
 * SendMessage writes to the current client from the caller's thread. OnMessage is a separate entry
 * that acts on the text passed to it.
 */
#include "devtools/remote/tcp_server.h"

#include <chrono>
#include <condition_variable>

#include "episode/game_manager.h"
#include "platform/codec/json.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace quillora::devtools {

namespace {

/// Bytes above 127 become "?".
std::string AsAscii(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) > 127) {
            c = '?';
        }
    }
    return text;
}

}  // namespace

void TCPServer::StartListening(std::uint16_t port) {
    // A thread stays joinable after its function has returned, so a second call does nothing even
    // when the first could not listen.
    if (m_tcpListenerThread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(m_shared->mutex);
        // The text is built before the thread starts, so the thread never reads deviceName. A name
        // set later does not change this greeting.
        m_shared->greeting = HandShake();
        m_shared->ready = false;
    }
    m_tcpListenerThread =
        std::jthread([shared = m_shared, port](const std::stop_token& stop) { Listen(stop, port, shared); });
    std::unique_lock lock(m_shared->mutex);
    // The condition covers a thread that became ready before this wait began, as well as spurious
    // wake-ups.
    m_shared->readyChanged.wait(lock, [&] { return m_shared->ready; });
}

std::uint16_t TCPServer::ListeningPort() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->port.value_or(0);
}

// Runs the loop on the calling thread and returns only when listening fails or the loop ends.
void TCPServer::ListenForIncommingRequests(const std::stop_token& stop, std::uint16_t port) {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->greeting = HandShake();
    }
    Listen(stop, port, m_shared);
}

void TCPServer::Listen(const std::stop_token& stop, std::uint16_t port, const std::shared_ptr<Shared>& shared) {
    // Must run on success and on failure alike, or StartListening would wait for ever. Port and
    // flag change under one lock, so the waiter sees both.
    const auto markReady = [&](std::optional<std::uint16_t> listening) {
        std::lock_guard lock(shared->mutex);
        shared->port = listening;
        shared->ready = true;
        shared->readyChanged.notify_all();
    };
    std::optional<TcpListener> listener;
    try {
        listener.emplace(port);
    } catch (const Error& error) {
        Log::Error("SocketException {}", error.what());
        markReady(std::nullopt);
        return;
    }
    Log::Info("Server is listening");
    // The port is taken from the listener, not from the argument, which may be 0.
    markReady(listener->Port());
    constexpr size_t BUFFER_SIZE = 1024;
    while (!stop.stop_requested()) {
        try {
            std::optional<TcpConnection> accepted = listener->Accept(stop);
            if (!accepted) {
                break;
            }
            // Shared ownership lets SendMessage finish a write on a connection that this loop has
            // already let go.
            auto client = std::make_shared<TcpConnection>(std::move(*accepted));
            std::string greeting;
            {
                std::lock_guard lock(shared->mutex);
                shared->client = client;
                greeting = shared->greeting;
            }
            // Written after the lock is released, so a slow client does not block callers that
            // need the shared data.
            client->Write(greeting);
            for (;;) {
                std::string received = client->Read(BUFFER_SIZE, stop);
                if (received.empty()) {
                    break;
                }
                std::string text = AsAscii(std::move(received));
                Log::Info("client message received as: {}", text);
                // Taken anew for each chunk and released before the next Read, which may wait a
                // long time.
                std::lock_guard lock(shared->mutex);
                shared->messages.push_back(std::move(text));
            }
            std::lock_guard lock(shared->mutex);
            shared->client.reset();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            Log::Error("while serving a remote-play client on port {}", port);
            {
                std::lock_guard lock(shared->mutex);
                shared->client.reset();
            }
            // A listener that keeps failing would otherwise spin and flood the log.
            std::mutex pause;
            std::unique_lock lock(pause);
            // The condition is always false, so the wait ends after the full delay or as soon as a
            // stop is requested.
            std::condition_variable_any().wait_for(lock, stop, std::chrono::duration<double>(ACCEPT_RETRY_SECONDS),
                                                   [] { return false; });
        }
    }
}

std::string TCPServer::HandShake() const {
    return "{\"deviceName\":\"" + deviceName + "\"}";
}

void TCPServer::SendMessage(const std::string& message) {
    std::shared_ptr<TcpConnection> client;
    {
        std::lock_guard lock(m_shared->mutex);
        // Only the pointer is copied under the lock; the write happens outside it, so the
        // listening thread can go on storing texts.
        client = m_shared->client;
    }
    if (!client) {
        return;
    }
    try {
        if (!client->Write(message)) {
            Log::Warning("Socket exception: the client has left");
        }
    } catch (const std::exception& error) {
        Log::Warning("Socket exception: {}", error.what());
    }
}

void TCPServer::OnMessage(const std::string& message) {
    try {
        const Json json = Json::Parse(message);
        // Other message types are ignored without a log entry. For a "Play", 1 is passed as the
        // fallback for episode, chapter and command.
        if (json.GetString("msgType") != "Play") {
            return;
        }
        const std::string url = json.GetString("url");
        const std::string langCode = json.GetString("langCode");
        const int episode = json.GetInt32("epId", 1);
        const int chapter = json.GetInt32("chpId", 1);
        const int command = json.GetInt32("cmdIdx", 1);
        Log::Debug("remote play {} {} {} {} {}", url, langCode, episode, chapter, command);
        // Fire and forget: the start goes on, or not, on the play's own object.
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
            game->StartTask(game->StartOnLocalServer(url, langCode, episode, chapter, command, 1));
        }
    } catch (const std::exception& error) {
        Log::Error("Json parse error:{} Json:{}", error.what(), message);
    }
}

std::vector<std::string> TCPServer::Messages() const {
    std::lock_guard lock(m_shared->mutex);
    // Returns a copy made under the lock, since the listening thread may be appending at the same
    // time.
    return m_shared->messages;
}

void TCPServer::OnDestroy() {
    // The stop request must come before the join, which would otherwise wait on a loop that has no
    // reason to end. On a thread never started it does nothing.
    m_tcpListenerThread.request_stop();
    if (m_tcpListenerThread.joinable()) {
        m_tcpListenerThread.join();
    }
}

}  // namespace quillora::devtools
