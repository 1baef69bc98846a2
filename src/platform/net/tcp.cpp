/*
 * Wraps IPv4 stream sockets in two styles. Socket's own calls pass MSG_DONTWAIT and return at
 * once, while reading, writing and accepting through TcpConnection and TcpListener block inside
 * WaitFor, which ends a wait by shutting the socket down. Both styles repeat a call that a signal
 * interrupted, so that a signal is not taken for a lost connection.
 */
#include "platform/net/tcp.h"

#include <cerrno>
#include <system_error>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

std::string LastError() {
    return std::generic_category().message(errno);
}

// A failure is not reported here: it leaves the descriptor at -1, on which the connect or bind
// that follows fails and raises the Error.
Socket NewSocket() {
    return Socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// Takes the host in the machine's own byte order, as the INADDR constants are, and turns both
// numbers into network order.
sockaddr_in AddressOf(in_addr_t host, std::uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(host)}};
}

/// Runs a call on the socket again when a signal interrupts it.
template <class Call>
auto Uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) {
        result = call();
    }
    return result;
}

/// Runs a blocking call on the socket, and breaks it off on a stop request.
template <class Call>
auto WaitFor(const Socket& socket, const std::stop_token& stop, Call call) {
    // When the stop was already requested, the callback runs right here, before the call starts,
    // so an early request is not missed. The shutdown is for good: the socket carries nothing
    // after it.
    const std::stop_callback wake(stop, [&] { shutdown(socket.Descriptor(), SHUT_RDWR); });
    return Uninterrupted(call);
}

// Reads errno, so it must come straight after the failed call. For a send it means that the
// socket's buffer is full.
bool NothingWaits() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

}  // namespace

Socket::~Socket() {
    // The descriptor is -1 after a move or when the socket could not be made.
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

std::optional<size_t> Socket::ReceiveNow(std::span<char> buffer) const {
    if (buffer.empty()) {
        return 0;  // to recv, an empty buffer would look like a peer that left
    }
    const ssize_t count = Uninterrupted([&] { return recv(m_descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT); });
    if (count < 0) {
        return NothingWaits() ? std::optional<size_t>(0) : std::nullopt;
    }
    // A count of 0 is how recv reports that the peer has closed its side, whereas a 0 returned
    // from here means "nothing yet".
    return count == 0 ? std::nullopt : std::optional(static_cast<size_t>(count));
}

std::optional<size_t> Socket::SendNow(std::string_view data) const {
    // Without MSG_NOSIGNAL, sending to a peer that has left would raise SIGPIPE, which by default
    // ends the process. The count may be less than the data, and the caller has to offer the rest
    // again.
    const ssize_t count =
        Uninterrupted([&] { return send(m_descriptor, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL); });
    if (count < 0) {
        return NothingWaits() ? std::optional<size_t>(0) : std::nullopt;
    }
    return static_cast<size_t>(count);
}

TcpConnection TcpConnection::ToLoopback(std::uint16_t port) {
    Socket socket = NewSocket();
    const sockaddr_in address = AddressOf(INADDR_LOOPBACK, port);
    if (connect(socket.Descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw Error("cannot connect to port {}: {}", port, LastError());
    }
    return TcpConnection(std::move(socket));
}

std::string TcpConnection::Read(size_t maxSize, const std::stop_token& stop) {
    std::string data(maxSize, '\0');
    const ssize_t count = WaitFor(m_socket, stop, [&] { return recv(m_socket.Descriptor(), data.data(), maxSize, 0); });
    // An error gives -1, which becomes an empty result just as a closed connection does.
    data.resize(std::max<ssize_t>(count, 0));
    return data;
}

bool TcpConnection::Write(std::string_view data) {
    while (!data.empty()) {
        // One send may take only a part: of 10 bytes it may take 6, and the next round offers the
        // other 4. The empty token can never be stopped, so this wait ends only through the socket
        // itself.
        const ssize_t count =
            WaitFor(m_socket, {}, [&] { return send(m_socket.Descriptor(), data.data(), data.size(), MSG_NOSIGNAL); });
        if (count < 0) {
            return false;
        }
        data.remove_prefix(count);
    }
    return true;
}

TcpListener::TcpListener(std::uint16_t port) : m_socket(NewSocket()) {
    const int on = 1;
    // Lets the port be bound again while old connections on it still linger in TIME_WAIT, as after
    // a quick restart.
    setsockopt(m_socket.Descriptor(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address = AddressOf(INADDR_ANY, port);
    if (bind(m_socket.Descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socket.Descriptor(), SOMAXCONN) != 0) {
        throw Error("cannot listen on port {}: {}", port, LastError());
    }
}

std::uint16_t TcpListener::Port() const {
    sockaddr_in address{};
    // Asks the system rather than remembering the constructor's argument, which may have been 0.
    socklen_t size = sizeof address;
    getsockname(m_socket.Descriptor(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

std::optional<TcpConnection> TcpListener::Accept(const std::stop_token& stop) {
    Socket client(
        WaitFor(m_socket, stop, [&] { return accept4(m_socket.Descriptor(), nullptr, nullptr, SOCK_CLOEXEC); }));
    // Checked before the descriptor, because the shutdown itself makes accept4 fail and that is no
    // error. A client that got in just before the stop is closed as `client` goes out of scope.
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    if (client.Descriptor() < 0) {
        throw Error("cannot accept a client: {}", LastError());
    }
    return TcpConnection(std::move(client));
}

}  // namespace quillora::inline platform
