#include "devtools/remote/tcp_server.h"

#include <gtest/gtest.h>

#include "platform/net/tcp.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using devtools::TCPServer;

class RemotePlayListener : public RuntimeTest {
protected:
    RemotePlayListener() {
        server = Object::Create("TCPServer").AddComponent<TCPServer>();
        // Another port than the app's, so that a test never meets a real peer.
        server->StartListening(0);
    }

    /// Reads until `size` bytes have come, or the peer has left.
    static std::string ReadExactly(TcpConnection& connection, size_t size) {
        std::string text;
        while (text.size() < size) {
            std::string chunk = connection.Read(size - text.size());
            if (chunk.empty()) {
                break;
            }
            text += chunk;
        }
        return text;
    }

    size_t TotalReceived() const {
        size_t total = 0;
        for (const std::string& message : server->Messages()) {
            total += message.size();
        }
        return total;
    }

    Handle<TCPServer> server;
};

TEST_F(RemotePlayListener, GreetsEachClientInTurnAndCollectsWhatTheySend) {
    ASSERT_NE(server->ListeningPort(), 0);
    const std::string greeting = R"({"deviceName":"Unknow"})";
    EXPECT_EQ(server->HandShake(), greeting);

    TcpConnection first = TcpConnection::ToLoopback(server->ListeningPort());
    EXPECT_EQ(ReadExactly(first, greeting.size()), greeting);

    // A second client waits in the queue while the first is served.
    TcpConnection second = TcpConnection::ToLoopback(server->ListeningPort());
    ASSERT_TRUE(first.Write("hello\xC3\xA9"));
    ASSERT_TRUE(RunUntil([&] { return TotalReceived() == 7; }));
    EXPECT_EQ(server->Messages(), (std::vector<std::string>{"hello??"}));

    server->SendMessage("ping");
    EXPECT_EQ(ReadExactly(first, 4), "ping");

    // Once the first has left, the second gets its greeting and is heard; a long text comes in pieces.
    first = TcpConnection(Socket(-1));
    EXPECT_EQ(ReadExactly(second, greeting.size()), greeting);
    const std::string longText(1500, 'x');
    ASSERT_TRUE(second.Write(longText));
    ASSERT_TRUE(RunUntil([&] { return TotalReceived() == 7 + longText.size(); }));
    const std::vector<std::string> messages = server->Messages();
    EXPECT_GE(messages.size(), 3u);
    for (const std::string& message : messages) {
        EXPECT_LE(message.size(), 1024u);
    }
}

TEST_F(RemotePlayListener, AFailedListenerLogsAndEnds) {
    Handle<TCPServer> other = Object::Create("Other").AddComponent<TCPServer>();
    other->StartListening(server->ListeningPort());
    EXPECT_EQ(other->ListeningPort(), 0);
    EXPECT_NE(log.TakeErrors().find("SocketException "), std::string::npos);
}

TEST_F(RemotePlayListener, ABadPlayMessageIsLogged) {
    server->OnMessage(R"({"msgType":"Play","epId":"one"})");
    EXPECT_NE(log.TakeErrors().find("Json parse error:"), std::string::npos);
    server->OnMessage("not json");
    EXPECT_NE(log.TakeErrors().find("Json:not json"), std::string::npos);
    server->OnMessage(R"({"msgType":"Play"})");
    server->OnMessage(R"({"msgType":"Other","epId":"x"})");
    EXPECT_EQ(log.TakeErrors(), "");
}

}  // namespace
}  // namespace quillora::test
