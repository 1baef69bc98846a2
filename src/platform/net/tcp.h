#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

namespace quillora::inline platform {

/// Owns a socket's descriptor. Its own calls never wait: they move what can move now, so one thread can serve many
/// sockets that it watches.
class Socket {
public:
    explicit Socket(int descriptor) : m_descriptor(descriptor) {}
    Socket(Socket&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~Socket();

    int Descriptor() const { return m_descriptor; }

    /// Bytes that have arrived, at most `buffer.size()`: 0 when none wait now, nothing once the peer has left or the
    /// connection broke.
    std::optional<size_t> ReceiveNow(std::span<char> buffer) const;
    /// The bytes of `data` that the socket took now, perhaps 0; nothing when the connection broke.
    std::optional<size_t> SendNow(std::string_view data) const;

private:
    int m_descriptor;
};

// These calls block, so they belong on a thread of their own; a stop request ends the wait.

/// One end of a TCP connection.
class TcpConnection {
public:
    explicit TcpConnection(Socket socket) : m_socket(std::move(socket)) {}

    /// Connects to a port of this machine, or raises an Error.
    static TcpConnection ToLoopback(std::uint16_t port);

    /// What has arrived, at most `maxSize` bytes; empty once the peer has left or on a stop request.
    std::string Read(size_t maxSize, const std::stop_token& stop = {});
    /// False when the peer has left.
    bool Write(std::string_view data);

private:
    Socket m_socket;
};

/// Listens on every IPv4 address of this machine.
class TcpListener {
public:
    /// Port 0 takes a free one. Raises an Error when the port cannot be had.
    explicit TcpListener(std::uint16_t port);

    std::uint16_t Port() const;
    /// The next client; nothing on a stop request, after which the listener is closed. Raises an Error on failure.
    std::optional<TcpConnection> Accept(const std::stop_token& stop = {});

private:
    Socket m_socket;
};

}  // namespace quillora::inline platform
