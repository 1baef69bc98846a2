#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/tcp.h"

namespace httplib {
class ThreadPool;
}

namespace quillora::server {

/// Moves the bytes of all the local server's connections on one thread of its own: it gathers a request until the whole
/// of it has arrived, has one of its workers answer it, and sends the reply, after which the connection closes. So a
/// client that sends or reads slowly, or stops half-way, holds no worker. It costs a descriptor and a buffer until it
/// is cut off: when its request takes too long to arrive, when it takes none of its reply for a while, or, while too
/// many connections are open or their bytes weigh too much, as the one that has been quiet longest.
class Connections {
public:
    /// The most that a request's body may hold. One that declares more is refused at its head.
    static constexpr size_t MAX_BODY_BYTES = size_t{16} << 20;
    /// The request line and the headers.
    static constexpr size_t MAX_HEAD_BYTES = size_t{64} << 10;
    /// Beyond these the connection that has been quiet longest is closed, so that a burst of clients cannot keep new
    /// ones out. Connections that wait for their answer count too, so the requests queued for a worker are bounded
    /// as well. A whole request of the largest size always fits.
    static constexpr size_t MAX_OPEN = 128;
    static constexpr size_t MAX_BUFFERED_BYTES = size_t{64} << 20;

    /// The bytes of a whole request's whole reply. Runs on one of the workers; what it raises is answered 500.
    using Answer = std::function<std::string(std::string request)>;

    Connections(size_t workers, Answer answer);
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    /// Takes no more requests, waits for those that are being answered, gives their replies a short while to go, and
    /// closes every connection.
    ~Connections();

    /// A connection that was just accepted. From any thread.
    void Admit(Socket socket);

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    using ConnectionMap = std::map<std::uint64_t, Connection>;

    void Run(const std::stop_token& stop);
    void TakeInbox(ConnectionMap& open, bool draining);
    void StopTakingRequests();
    /// Closes the connections that are overdue, and while there are too many or they hold too much, those that have
    /// been quiet longest.
    static void CutOff(ConnectionMap& open);
    /// Waits until bytes can move or `due` comes, and moves them. False when the connections can no longer be watched.
    bool WaitAndPump(ConnectionMap& open, Clock::time_point due);
    /// Receives or sends what the socket allows now. False when the connection is done with.
    bool Pump(std::uint64_t id, Connection& connection);
    /// Queues a whole request for the workers.
    void HandOver(std::uint64_t id, Connection& connection);
    std::string AnswerOrFail(std::string request) const;
    void Wake() const;

    Answer m_answer;
    Socket m_wake;
    std::unique_ptr<httplib::ThreadPool> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_closing;
    bool m_takesRequests = true;
    std::vector<Socket> m_admitted;
    std::uint64_t m_lastId = 0;
    std::vector<std::pair<std::uint64_t, std::string>> m_replies;
    std::jthread m_thread;
};

}  // namespace quillora::server
