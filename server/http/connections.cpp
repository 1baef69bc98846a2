#include "server/http/connections.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <httplib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::server {

namespace {

using std::chrono::milliseconds;

/// A whole request has this long to arrive after the connection opens.
constexpr auto ARRIVAL_TIME = milliseconds(3000);
/// A client that takes none of its reply for this long is cut off.
constexpr auto QUIET_SENDING_TIME = milliseconds(3000);
/// What the replies that are handed over at the end still get.
constexpr auto DRAIN_TIME = milliseconds(1000);
/// Beyond these the connection that has been quiet longest is closed, so that a burst of clients that never finish
/// cannot keep new ones out. The bytes bound what half-sent bodies may hold; a whole request of the largest size
/// always fits.
constexpr size_t MAX_OPEN = 128;
constexpr size_t MAX_BUFFERED_BYTES = size_t{64} << 20;
/// The request line and the headers.
constexpr size_t MAX_HEAD_BYTES = 64 * 1024;
constexpr size_t RECEIVE_STEP = 64 * 1024;

constexpr std::string_view HEAD_END = "\r\n\r\n";
constexpr std::string_view GO_ON = "HTTP/1.1 100 Continue\r\n\r\n";

std::string Refusal(int status, std::string_view reason) {
    return fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", status, reason);
}

/// What the head of a request says about the rest of it.
struct Head {
    size_t size = 0;
    /// Of the head and the body.
    size_t wholeSize = 0;
    bool chunked = false;
    bool waitsToGoOn = false;
};

Head ReadHead(std::string_view head) {
    Head read{.size = head.size() + HEAD_END.size()};
    size_t bodySize = 0;
    for (const std::string& line : Split(head, '\n')) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = ToLower(Trim(std::string_view(line).substr(0, colon)));
        const std::string value = ToLower(Trim(std::string_view(line).substr(colon + 1)));
        if (name == "content-length" && !value.empty() &&
            std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
            bodySize = value.size() > 9 ? Connections::MAX_BODY_BYTES + 1 : std::stoul(value);
        } else if (name == "transfer-encoding") {
            read.chunked = value.find("chunked") != std::string::npos;
        } else if (name == "expect") {
            read.waitsToGoOn = value == "100-continue";
        }
    }
    read.wholeSize = read.size + (bodySize > Connections::MAX_BODY_BYTES ? 0 : bodySize);
    return read;
}

ssize_t Retried(const auto& call) {
    ssize_t result = call();
    while (result < 0 && errno == EINTR) {
        result = call();
    }
    return result;
}

/// Sends what the socket takes now; a client that takes nothing gets nothing. True unless the connection is broken.
bool SendSome(int socket, std::string_view bytes, size_t& sent) {
    const ssize_t count =
        Retried([&] { return send(socket, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL); });
    if (count < 0) {
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    sent += static_cast<size_t>(count);
    return true;
}

}  // namespace

struct Connections::Open {
    enum class Stage { Arriving, Answering, Sending };

    Socket socket;
    Stage stage = Stage::Arriving;
    Clock::time_point opened = Clock::now();
    /// When bytes last came or went.
    Clock::time_point heard = opened;
    /// What has arrived, and later what is to be sent.
    std::string bytes;
    size_t sent = 0;
    std::optional<Head> head;
    bool toldToGoOn = false;

    /// Whether the connection waits for the client to send or to take bytes, rather than for its answer.
    [[nodiscard]] bool WaitsOnClient() const { return stage != Stage::Answering; }

    [[nodiscard]] Clock::time_point Due() const {
        return stage == Stage::Arriving ? opened + ARRIVAL_TIME : heard + QUIET_SENDING_TIME;
    }

    void StartSending(std::string reply) {
        stage = Stage::Sending;
        bytes = std::move(reply);
        sent = 0;
        heard = Clock::now();
    }

    /// Takes what has arrived, or sets out to refuse a request that cannot be answered. False when the client has gone.
    bool Receive() {
        char piece[RECEIVE_STEP];
        while (true) {
            const size_t wanted = head ? std::min(sizeof piece, head->wholeSize - bytes.size()) : sizeof piece;
            if (wanted == 0) {
                return true;
            }
            const ssize_t count = Retried([&] { return recv(socket.Descriptor(), piece, wanted, MSG_DONTWAIT); });
            if (count < 0) {
                return errno == EAGAIN || errno == EWOULDBLOCK;
            }
            if (count == 0) {
                return false;
            }
            heard = Clock::now();
            bytes.append(piece, static_cast<size_t>(count));
            if (!head) {
                const size_t end = bytes.find(HEAD_END);
                if (end == std::string::npos) {
                    if (bytes.size() > MAX_HEAD_BYTES) {
                        StartSending(Refusal(431, "Request Header Fields Too Large"));
                        return true;
                    }
                    continue;
                }
                head = ReadHead(std::string_view(bytes).substr(0, end));
                if (head->chunked) {
                    // Nothing that speaks to this server sends its body in chunks.
                    StartSending(Refusal(411, "Length Required"));
                    return true;
                }
            }
            if (head->waitsToGoOn && !toldToGoOn && bytes.size() < head->wholeSize) {
                toldToGoOn = true;
                size_t sentNow = 0;
                SendSome(socket.Descriptor(), GO_ON, sentNow);
            }
        }
    }

    [[nodiscard]] bool Whole() const { return stage == Stage::Arriving && head && bytes.size() >= head->wholeSize; }
};

Connections::Connections(size_t workers, Answer answer)
    : m_answer(std::move(answer)),
      m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_workers(std::make_unique<httplib::ThreadPool>(workers)) {
    if (m_wake.Descriptor() < 0) {
        throw Error("The local server cannot watch its connections");
    }
    m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

Connections::~Connections() {
    m_thread.request_stop();
    Wake();
    {
        // Once the thread hands over no more requests, the workers can finish the ones that they have.
        std::unique_lock lock(m_mutex);
        m_closing.wait(lock, [this] { return !m_takesRequests; });
    }
    m_workers->shutdown();
    m_thread.join();
}

void Connections::Admit(Socket socket) {
    {
        const std::scoped_lock lock(m_mutex);
        m_admitted.push_back(std::move(socket));
    }
    Wake();
}

void Connections::Wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wake.Descriptor(), &one, sizeof one);
}

void Connections::Run(const std::stop_token& stop) {
    std::map<std::uint64_t, Open> open;
    std::optional<Clock::time_point> drainUntil;
    while (true) {
        TakeInbox(open, drainUntil.has_value());
        if (stop.stop_requested() && !drainUntil) {
            // What is still arriving will not be answered now.
            drainUntil = Clock::now() + DRAIN_TIME;
            std::erase_if(open, [](const auto& entry) { return entry.second.stage == Open::Stage::Arriving; });
            StopTakingRequests();
        }
        if (drainUntil && (open.empty() || Clock::now() >= *drainUntil)) {
            break;
        }
        CutOff(open);
        if (!Watch(open, drainUntil.value_or(Clock::time_point::max()))) {
            break;
        }
    }
    StopTakingRequests();
}

void Connections::TakeInbox(std::map<std::uint64_t, Open>& open, bool draining) {
    const std::scoped_lock lock(m_mutex);
    for (Socket& socket : m_admitted) {
        if (!draining) {
            open.emplace(++m_lastId, Open{.socket = std::move(socket)});
        }
    }
    m_admitted.clear();
    for (auto& [id, reply] : m_replies) {
        if (const auto found = open.find(id); found != open.end()) {
            found->second.StartSending(std::move(reply));
        }
    }
    m_replies.clear();
}

void Connections::StopTakingRequests() {
    {
        const std::scoped_lock lock(m_mutex);
        m_takesRequests = false;
    }
    m_closing.notify_all();
}

void Connections::CutOff(std::map<std::uint64_t, Open>& open) {
    const Clock::time_point now = Clock::now();
    std::erase_if(open, [&](const auto& entry) { return entry.second.WaitsOnClient() && now >= entry.second.Due(); });
    size_t buffered = 0;
    size_t idle = 0;
    for (const auto& [id, connection] : open) {
        buffered += connection.bytes.size();
        idle += connection.WaitsOnClient() ? 1 : 0;
    }
    while (idle > MAX_OPEN || buffered > MAX_BUFFERED_BYTES) {
        const auto quietest = std::ranges::min_element(open, {}, [](const auto& entry) {
            return entry.second.WaitsOnClient() ? entry.second.heard : Clock::time_point::max();
        });
        if (!quietest->second.WaitsOnClient()) {
            break;
        }
        buffered -= quietest->second.bytes.size();
        --idle;
        open.erase(quietest);
    }
}

bool Connections::Watch(std::map<std::uint64_t, Open>& open, Clock::time_point due) {
    std::vector<pollfd> watched{{.fd = m_wake.Descriptor(), .events = POLLIN}};
    std::vector<std::uint64_t> ids{0};
    for (const auto& [id, connection] : open) {
        if (connection.WaitsOnClient()) {
            const bool sending = connection.stage == Open::Stage::Sending;
            watched.push_back(
                {.fd = connection.socket.Descriptor(), .events = static_cast<short>(sending ? POLLOUT : POLLIN)});
            ids.push_back(id);
            due = std::min(due, connection.Due());
        }
    }
    const Clock::duration left = std::max(due - Clock::now(), Clock::duration::zero());
    const int wait =
        due == Clock::time_point::max() ? -1 : static_cast<int>(std::chrono::ceil<milliseconds>(left).count());
    if (poll(watched.data(), watched.size(), wait) < 0) {
        return errno == EINTR;
    }
    if (watched.front().revents != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_wake.Descriptor(), &count, sizeof count);
    }
    for (size_t i = 1; i < watched.size(); ++i) {
        if (watched[i].revents != 0 && !Move(ids[i], open.at(ids[i]))) {
            open.erase(ids[i]);
        }
    }
    return true;
}

bool Connections::Move(std::uint64_t id, Open& connection) {
    if (connection.stage == Open::Stage::Arriving) {
        const bool goesOn = connection.Receive();
        if (connection.Whole()) {
            connection.stage = Open::Stage::Answering;
            m_workers->enqueue([this, id, request = std::exchange(connection.bytes, {})]() mutable {
                std::string reply = m_answer(std::move(request));
                {
                    const std::scoped_lock lock(m_mutex);
                    m_replies.emplace_back(id, std::move(reply));
                }
                Wake();
            });
            return true;
        }
        return goesOn;
    }
    const size_t before = connection.sent;
    if (!SendSome(connection.socket.Descriptor(), connection.bytes, connection.sent)) {
        return false;
    }
    if (connection.sent > before) {
        connection.heard = Clock::now();
    }
    if (connection.sent < connection.bytes.size()) {
        return true;
    }
    // The client reads the whole reply before it learns that the connection has closed.
    shutdown(connection.socket.Descriptor(), SHUT_WR);
    return false;
}

}  // namespace quillora::server
