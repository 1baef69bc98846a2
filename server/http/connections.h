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
/// of it has arrived, has one of its workers answer it, and sends the reply. So a client that sends or reads slowly, or
/// stops half-way, holds no worker. It costs a descriptor and a buffer until it is cut off: when its request takes too
/// long to arrive, when it takes none of its reply for a while, or, while too many connections are open, as the one
/// that has been quiet longest.
class Connections {
public:
    /// The most that a request's body may hold. One that declares more is handed over at its head, so that the answer
    /// can refuse it without waiting for it.
    static constexpr size_t MAX_BODY_BYTES = size_t{16} << 20;

    /// The bytes of a whole request's whole reply, after which the connection closes. Runs on one of the workers.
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
    struct Open;

    void Run(const std::stop_token& stop);
    void TakeInbox(std::map<std::uint64_t, Open>& open, bool draining);
    void StopTakingRequests();
    /// Closes the connections that are overdue, and while too many are open those that have been quiet longest.
    static void CutOff(std::map<std::uint64_t, Open>& open);
    /// Waits until bytes can move or `due` comes, and moves them. False when the connections can no longer be watched.
    bool Watch(std::map<std::uint64_t, Open>& open, Clock::time_point due);
    /// False when the connection is done with.
    bool Move(std::uint64_t id, Open& connection);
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
