#include "server/http/connections.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <span>

#include <fmt/format.h>
#include <httplib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/net/http_message.h"

namespace quillora::server {

namespace {

using std::chrono::milliseconds;

/// A whole request has this long to arrive after the connection opens.
constexpr auto ARRIVAL_TIME = milliseconds(3000);
/// A client that takes none of its reply for this long is cut off.
constexpr auto QUIET_SENDING_TIME = milliseconds(3000);
/// What the replies that are handed over at the end still get.
constexpr auto DRAIN_TIME = milliseconds(1000);
constexpr size_t RECEIVE_STEP = 64 * 1024;

constexpr std::string_view HEAD_END = "\r\n\r\n";
/// Tells a client that sent "Expect: 100-continue" to send its body.
constexpr std::string_view CONTINUE_REPLY = "HTTP/1.1 100 Continue\r\n\r\n";

std::string Refusal(int status, std::string_view reason) {
    return fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", status, reason);
}

/// What the head of a request says about the rest of it.
struct RequestHead {
    /// Of the head and the body.
    size_t wholeSize = 0;
    bool waitsToContinue = false;
    /// The reply to a request that is not answered at all.
    std::optional<std::string> refusal;
};

RequestHead ReadHead(std::string_view head) {
    RequestHead read;
    size_t bodySize = 0;
    for (const std::string& line : Split(head, '\n')) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = ToLower(Trim(std::string_view(line).substr(0, colon)));
        const std::string value = ToLower(Trim(std::string_view(line).substr(colon + 1)));
        if (name == "content-length") {
            const std::optional<size_t> length = ReadContentLength(value);
            if (!length) {
                read.refusal = Refusal(400, "Bad Request");
            } else if (*length > Connections::MAX_BODY_BYTES) {
                read.refusal = Refusal(413, "Content Too Large");
            } else {
                bodySize = *length;
            }
        } else if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) {
            // Nothing that speaks to this server sends its body in chunks.
            read.refusal = Refusal(411, "Length Required");
        } else if (name == "expect") {
            read.waitsToContinue = value == "100-continue";
        }
    }
    read.wholeSize = head.size() + HEAD_END.size() + bodySize;
    return read;
}

}  // namespace

struct Connections::Connection {
    enum class Stage { Arriving, Answering, Sending };

    Socket socket;
    Stage stage = Stage::Arriving;
    Clock::time_point opened = Clock::now();
    /// When bytes last came or went.
    Clock::time_point lastActive = opened;
    /// What has arrived, and later what is to be sent.
    std::string bytes;
    size_t sent = 0;
    /// The size of the request that a worker holds.
    size_t answering = 0;
    std::optional<RequestHead> head;

    /// Whether the connection waits for the client to send or to take bytes, rather than for its answer.
    [[nodiscard]] bool WaitsOnClient() const { return stage != Stage::Answering; }

    [[nodiscard]] size_t HeldBytes() const { return stage == Stage::Answering ? answering : bytes.size(); }

    [[nodiscard]] Clock::time_point Due() const {
        return stage == Stage::Arriving ? opened + ARRIVAL_TIME : lastActive + QUIET_SENDING_TIME;
    }

    [[nodiscard]] bool HasWholeRequest() const {
        return stage == Stage::Arriving && head && bytes.size() == head->wholeSize;
    }

    void StartSending(std::string reply) {
        stage = Stage::Sending;
        bytes = std::move(reply);
        sent = 0;
        lastActive = Clock::now();
    }

    /// Takes what has arrived up to the end of the request, and no byte past it. False when the client has gone.
    bool Receive() {
        std::array<char, RECEIVE_STEP> piece{};
        while (stage == Stage::Arriving && !HasWholeRequest()) {
            const size_t wanted = head ? std::min(piece.size(), head->wholeSize - bytes.size()) : piece.size();
            const std::optional<size_t> count = socket.ReceiveNow(std::span(piece).first(wanted));
            if (!count) {
                return false;
            }
            if (*count == 0) {
                return true;
            }
            lastActive = Clock::now();
            bytes.append(piece.data(), *count);
            if (!head) {
                TakeHead();
            }
        }
        return true;
    }

    /// Reads the head once it is here, or sets out to refuse a request that cannot be answered.
    void TakeHead() {
        const size_t end = bytes.find(HEAD_END);
        if (end == std::string::npos ? bytes.size() > MAX_HEAD_BYTES : end + HEAD_END.size() > MAX_HEAD_BYTES) {
            StartSending(Refusal(431, "Request Header Fields Too Large"));
            return;
        }
        if (end == std::string::npos) {
            return;
        }
        head = ReadHead(std::string_view(bytes).substr(0, end));
        if (head->refusal) {
            StartSending(*head->refusal);
            return;
        }
        // The read that brought the head may have brought what the client sent after this request too. The connection
        // closes after one reply, so that is dropped.
        bytes.resize(std::min(bytes.size(), head->wholeSize));
        if (head->waitsToContinue && bytes.size() < head->wholeSize) {
            // Nothing has been sent on this connection yet, so the socket takes the short line whole.
            [[maybe_unused]] const std::optional<size_t> sent = socket.SendNow(CONTINUE_REPLY);
        }
    }

    /// Sends what the socket takes now. False when the reply is out or the client has gone.
    bool Send() {
        const std::optional<size_t> count = socket.SendNow(std::string_view(bytes).substr(sent));
        if (!count) {
            return false;
        }
        if (*count > 0) {
            sent += *count;
            lastActive = Clock::now();
        }
        if (sent < bytes.size()) {
            return true;
        }
        // The client reads the whole reply before it learns that the connection has closed.
        shutdown(socket.Descriptor(), SHUT_WR);
        return false;
    }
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
    ConnectionMap open;
    std::optional<Clock::time_point> drainUntil;
    while (true) {
        TakeInbox(open, drainUntil.has_value());
        if (stop.stop_requested() && !drainUntil) {
            // What is still arriving will not be answered now.
            drainUntil = Clock::now() + DRAIN_TIME;
            std::erase_if(open, [](const auto& entry) { return entry.second.stage == Connection::Stage::Arriving; });
            StopTakingRequests();
        }
        if (drainUntil && (open.empty() || Clock::now() >= *drainUntil)) {
            break;
        }
        CutOff(open);
        if (!WaitAndPump(open, drainUntil.value_or(Clock::time_point::max()))) {
            break;
        }
    }
    StopTakingRequests();
}

void Connections::TakeInbox(ConnectionMap& open, bool draining) {
    const std::scoped_lock lock(m_mutex);
    for (Socket& socket : m_admitted) {
        if (!draining) {
            open.emplace(++m_lastId, Connection{.socket = std::move(socket)});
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

void Connections::CutOff(ConnectionMap& open) {
    const Clock::time_point now = Clock::now();
    std::erase_if(open, [&](const auto& entry) { return entry.second.WaitsOnClient() && now >= entry.second.Due(); });
    size_t buffered = 0;
    for (const auto& [id, connection] : open) {
        buffered += connection.HeldBytes();
    }
    while (open.size() > MAX_OPEN || buffered > MAX_BUFFERED_BYTES) {
        const auto quietest = std::ranges::min_element(open, {}, [](const auto& entry) {
            return entry.second.WaitsOnClient() ? entry.second.lastActive : Clock::time_point::max();
        });
        if (!quietest->second.WaitsOnClient()) {
            break;
        }
        buffered -= quietest->second.HeldBytes();
        open.erase(quietest);
    }
}

bool Connections::WaitAndPump(ConnectionMap& open, Clock::time_point due) {
    std::vector<pollfd> watched{{.fd = m_wake.Descriptor(), .events = POLLIN}};
    std::vector<std::uint64_t> ids{0};
    for (const auto& [id, connection] : open) {
        if (connection.WaitsOnClient()) {
            const bool sending = connection.stage == Connection::Stage::Sending;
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
        if (watched[i].revents != 0 && !Pump(ids[i], open.at(ids[i]))) {
            open.erase(ids[i]);
        }
    }
    return true;
}

bool Connections::Pump(std::uint64_t id, Connection& connection) {
    if (connection.stage != Connection::Stage::Arriving) {
        return connection.Send();
    }
    const bool goesOn = connection.Receive();
    if (connection.HasWholeRequest()) {
        HandOver(id, connection);
        return true;
    }
    return goesOn;
}

void Connections::HandOver(std::uint64_t id, Connection& connection) {
    connection.stage = Connection::Stage::Answering;
    connection.answering = connection.bytes.size();
    m_workers->enqueue([this, id, request = std::exchange(connection.bytes, {})]() mutable {
        std::string reply = AnswerOrFail(std::move(request));
        {
            const std::scoped_lock lock(m_mutex);
            m_replies.emplace_back(id, std::move(reply));
        }
        Wake();
    });
}

std::string Connections::AnswerOrFail(std::string request) const {
    // What escapes a worker would end the whole process.
    try {
        return m_answer(std::move(request));
    } catch (const std::exception& error) {
        Log::Error("The local server failed to answer a request: {}", error.what());
    } catch (...) {
        Log::Error("The local server failed to answer a request");
    }
    return Refusal(500, "Internal Server Error");
}

}  // namespace quillora::server
