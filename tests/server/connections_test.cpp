#include "server/http/connections.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <sys/socket.h>

#include "platform/core/error.h"
#include "platform/net/tcp.h"
#include "support/runtime_test.h"

namespace quillora::server {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr std::string_view OK = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

/// Connections whose answer records each request, on sockets that the test holds the other end of.
class ConnectionsTest : public testing::Test {
private:
    // Before the connections, whose workers use them until the end.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_answered;
    int m_holding = 0;
    bool m_released = false;

protected:
    ~ConnectionsTest() override { Release(); }

    /// A client of the connections. It waits at most five seconds for a byte, so that a fault fails the test rather
    /// than hanging it.
    TcpConnection Connect() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            throw Error("no socket pair");
        }
        const timeval patience{.tv_sec = 5, .tv_usec = 0};
        setsockopt(ends[1], SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        connections->Admit(Socket(ends[0]));
        return TcpConnection(Socket(ends[1]));
    }

    /// All that the connection sends until it closes.
    static std::string ReadAll(TcpConnection& client) {
        std::string all;
        for (std::string piece = client.Read(64 << 10); !piece.empty(); piece = client.Read(64 << 10)) {
            all += piece;
        }
        return all;
    }

    std::string Exchange(std::string_view request) {
        TcpConnection client = Connect();
        client.Write(request);
        return ReadAll(client);
    }

    std::vector<std::string> Answered() {
        const std::scoped_lock lock(m_mutex);
        return m_answered;
    }

    int Holding() {
        const std::scoped_lock lock(m_mutex);
        return m_holding;
    }

    void Release() {
        const std::scoped_lock lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    test::LogRecorder log;
    const Connections::Answer answer = [this](std::string request) {
        std::unique_lock lock(m_mutex);
        m_answered.push_back(request);
        if (request.starts_with("GET /throw")) {
            throw Error("the handler broke");
        }
        if (request.starts_with("GET /hold")) {
            ++m_holding;
            m_changed.wait(lock, [this] { return m_released; });
        }
        return std::string(OK);
    };
    std::unique_ptr<Connections> connections = std::make_unique<Connections>(2, answer);
};

TEST_F(ConnectionsTest, HandsOverTheRequestAloneAndDropsWhatTheClientSendsAfterIt) {
    const std::string request = "POST /api HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello";
    TcpConnection client = Connect();
    // In one piece with a pipelined second request and a flood, so that one read brings more than the request.
    std::jthread flood([&] { client.Write(request + "GET /second HTTP/1.1\r\n\r\n" + std::string(4 << 20, 'x')); });
    EXPECT_EQ(ReadAll(client), OK);
    EXPECT_THAT(Answered(), ElementsAre(request));
}

TEST_F(ConnectionsTest, RefusesWhatItCannotAnswerAtItsHeadWithoutAWorker) {
    const struct {
        std::string request;
        std::string_view status;
    } cases[] = {
        {"GET / HTTP/1.1\r\nX-Long: " + std::string(Connections::MAX_HEAD_BYTES, 'a'), "HTTP/1.1 431 "},
        {"POST /api HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", "HTTP/1.1 411 "},
        {fmt::format("POST /api HTTP/1.1\r\nContent-Length: {}\r\n\r\n", Connections::MAX_BODY_BYTES + 1),
         "HTTP/1.1 413 "},
        {"POST /api HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", "HTTP/1.1 413 "},
        {"POST /api HTTP/1.1\r\nContent-Length: 5x\r\n\r\nhello", "HTTP/1.1 400 "},
    };
    for (const auto& [request, status] : cases) {
        EXPECT_THAT(Exchange(request), StartsWith(status)) << request.substr(0, 48);
    }
    EXPECT_THAT(Answered(), IsEmpty());
}

TEST_F(ConnectionsTest, TellsAClientThatExpectsItToSendItsBody) {
    const std::string head = "POST /api HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n";
    TcpConnection client = Connect();
    client.Write(head);
    EXPECT_EQ(client.Read(4096), "HTTP/1.1 100 Continue\r\n\r\n");
    client.Write("hello");
    EXPECT_EQ(ReadAll(client), OK);
    EXPECT_THAT(Answered(), ElementsAre(head + "hello"));
}

TEST_F(ConnectionsTest, AnswersAFailingHandler500AndGoesOn) {
    EXPECT_THAT(Exchange("GET /throw HTTP/1.1\r\n\r\n"), StartsWith("HTTP/1.1 500 "));
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("the handler broke"));
    EXPECT_EQ(Exchange("GET / HTTP/1.1\r\n\r\n"), OK);
}

TEST_F(ConnectionsTest, ConnectionsWaitingForTheirAnswerCountTowardTheLimit) {
    // A worker for each, so that the test sees when all of them are being answered.
    connections = std::make_unique<Connections>(Connections::MAX_OPEN, answer);
    std::vector<TcpConnection> waiting;
    for (size_t index = 0; index < Connections::MAX_OPEN; ++index) {
        waiting.push_back(Connect());
        waiting.back().Write("GET /hold HTTP/1.1\r\n\r\n");
    }
    while (Holding() < static_cast<int>(Connections::MAX_OPEN)) {
        std::this_thread::sleep_for(1ms);
    }
    // They are as many as may be open, so the newcomer is closed at once rather than queued behind them.
    TcpConnection late = Connect();
    late.Write("GET / HTTP/1.1\r\n\r\n");
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(ReadAll(late), "");
    EXPECT_LT(SteadyClock::now() - start, 2s);

    Release();
    for (TcpConnection& client : waiting) {
        EXPECT_EQ(ReadAll(client), OK);
    }
    EXPECT_EQ(Answered().size(), Connections::MAX_OPEN);
}

}  // namespace
}  // namespace quillora::server
