/*
 * Checks the HTTP client, the URL helpers and the TCP sockets, for the most part against servers
 * that run inside the test on 127.0.0.1. Fetch starts a request and runs frames until it is done,
 * because a reply is handed over only while frames run. The fixture's HttpServer chooses its
 * answer by path, so a test selects a behaviour through the address it asks for. PacedServer
 * writes raw bytes from a thread of its own, for the cases in which timing or the exact head
 * matters.
 */
#include <condition_variable>
#include <thread>

#include <gmock/gmock.h>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/net/http.h"
#include "platform/net/tcp.h"
#include "platform/net/url.h"
#include "support/http_server.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

/// A server that is slow by design: it answers each request with `head` at once, then sends `piece` `count` times, one
/// every `interval`, and holds the connection until the client leaves.
class PacedServer {
public:
    // A default Pace is useful as it stands: the head is empty and no piece follows, so the client
    // meets a connection that opens and then stays silent.
    struct Pace {
        std::string head;
        std::string piece;
        int count = 0;
        std::chrono::milliseconds interval{0};
    };

    // The pace is moved into the thread's own callable, so nothing refers to the caller's value
    // once the constructor returns. The jthread passes in its own stop token.
    explicit PacedServer(Pace pace)
        : m_thread([this, pace = std::move(pace)](const std::stop_token& stop) { Serve(pace, stop); }) {}

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/paced", m_listener.Port()); }

private:
    // Serves one client at a time. A stop request makes Accept return nothing, which ends the loop
    // and lets the thread be joined.
    void Serve(const Pace& pace, const std::stop_token& stop) {
        while (std::optional<TcpConnection> client = m_listener.Accept(stop)) {
            client->Read(64 << 10, stop);
            bool open = client->Write(pace.head);
            // The pause comes before each piece, so the first one follows the head by one
            // interval. A failed write or a requested stop ends the sending early.
            for (int sent = 0; open && sent < pace.count && !Pause(pace.interval, stop); ++sent) {
                open = client->Write(pace.piece);
            }
            // Read returns nothing once the peer has left. Until then the connection must stay
            // open, because closing it would end the reply and hide a stall from the client.
            while (!client->Read(4096, stop).empty()) {
            }
        }
    }

    /// Answers whether a stop was requested meanwhile.
    static bool Pause(std::chrono::milliseconds interval, const std::stop_token& stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        // Nobody notifies this condition variable and the predicate is always false, so the wait
        // ends by timeout or by a stop request. For the same reason wait_for returns false either
        // way, and the answer comes from stop_requested().
        return std::condition_variable_any().wait_for(lock, stop, interval, [] { return false; }) ||
               stop.stop_requested();
    }

    // Must be declared before the thread: it is then bound before Serve uses it, and destroyed
    // only after the jthread has requested a stop and joined. Port 0 lets the system choose a free
    // port, which Url() reads back.
    TcpListener m_listener{0};
    std::jthread m_thread;
};

class Http : public RuntimeTest {
protected:
    // The request lives only as long as this call, so the response is returned by value. Whatever
    // the outcome, the request has to finish: one that hangs fails the RunUntil check.
    static HttpResponse Fetch(HttpRequest message) {
        const WebRequest request(std::move(message));
        EXPECT_FALSE(request.IsDone()) << "replies arrive only between frames";
        EXPECT_TRUE(RunUntil([&] { return request.IsDone(); }));
        return request.Response();
    }

    HttpServer server{[](const HttpServer::Request& request) -> HttpServer::Reply {
        if (request.path == "/moved") {
            return {.status = 307, .headers = {{"Location", "/here"}}};
        }
        if (request.path.starts_with("/large")) {
            return {.body = std::string(256 << 10, 'x'), .endless = request.path == "/large/endless"};
        }
        // Any other path echoes the request's body after "reply:", so a request without a body
        // reads back as "reply:" alone.
        return {.status = request.path == "/missing" ? 404 : 200,
                .body = "reply:" + request.body,
                .headers = {{"X-Status", "1"}},
                .stall = request.path == "/stall",
                .cut = request.path == "/cut"};
    }};
};

TEST_F(Http, CarriesBinaryBodiesAndKeepsHeaderValuesFromAddingFields) {
    // A field that no server would take is left out, so that it cannot fail the request.
    const HttpResponse response = Fetch(
        {server.Url("/api"), Bytes{0, 255, 0}, {{"X-referrer", "a\r\nX-Evil: 1"}, {"X-long", std::string(8300, 'a')}}});
    EXPECT_EQ(response.error, "");
    // The s suffix keeps the zero bytes. As a plain C string the literal would end at the first of
    // them, and the binary part would not be compared.
    EXPECT_EQ(response.Text(), "reply:\0\xFF\0"s);
    EXPECT_EQ(response.headers.Get("x-status"), "1");
    const auto seen = server.Requests().at(0);
    // The request names no method; having a body is what makes it a POST.
    EXPECT_EQ(seen.method, "POST");
    // Only the line break is taken out, so what followed it stays part of the same value and
    // cannot begin a field of its own.
    EXPECT_EQ(seen.headers.Get("X-referrer"), "aX-Evil: 1");
    EXPECT_FALSE(seen.headers.Has("X-Evil"));
    EXPECT_FALSE(seen.headers.Has("X-long"));
}

TEST_F(Http, SendsHeadersInOrderAndEmptyOnesToo) {
    // A bare listener shows the bytes just as they were sent. No frame runs while Accept blocks
    // this thread, so sending must not depend on frames.
    TcpListener listener(0);
    const WebRequest request(
        {fmt::format("http://127.0.0.1:{}/", listener.Port()), {}, {{"Z", "1"}, {"Empty", ""}, {"A", "2"}}});
    EXPECT_THAT(listener.Accept()->Read(4096), testing::HasSubstr("Z: 1\r\nEmpty:\r\nA: 2\r\n"));
}

TEST_F(Http, ReportsFailuresAndKeepsTheBodyOfAnErrorStatus) {
    const HttpResponse missing = Fetch({server.Url("/missing")});
    EXPECT_EQ(missing.error, "HTTP status 404");
    EXPECT_EQ(missing.Text(), "reply:");
    // Each of these fails in its own way: a reply cut short, a refused connection, a foreign
    // scheme, an empty address and a file address without leave to read files.
    for (const std::string& url :
         {server.Url("/cut"), "http://127.0.0.1:1/"s, "ftp://127.0.0.1/"s, ""s, "file:///none"s}) {
        EXPECT_NE(Fetch({url}).error, "") << url;
    }
}

TEST_F(Http, FollowsRedirectsOnlyWithoutCredentials) {
    EXPECT_EQ(Fetch({server.Url("/moved"), {}, {{"Authorization", "Bearer t"}}}).status, 307);
    EXPECT_EQ(Fetch({server.Url("/moved"), ToBytes("password=p")}).status, 307);
    // Two recorded requests show that "/here" was not asked for; following either redirect would
    // have added a third.
    EXPECT_EQ(server.Requests().size(), 2u);
    const HttpResponse followed = Fetch({server.Url("/moved")});
    EXPECT_EQ(followed.status, 200);
    EXPECT_FALSE(followed.headers.Has("Location"));
}

TEST_F(Http, FramesGoOnWhileAServerStallsAndCancellingHangsUp) {
    std::optional<WebRequest> stalled(std::in_place, HttpRequest{server.Url("/stall")});
    // The frames are timed only once the server really holds the request; before that they would
    // prove nothing about a stall.
    ASSERT_TRUE(RunUntil([&] { return server.Stalled() == 1; }));
    // Three seconds of the real world, in which a frame that waited for the server would take all the rest.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(3);
    int frames = 0;
    Clock::duration slowest{};
    while (Clock::now() < end) {
        const Clock::time_point start = Clock::now();
        RunFrames();
        slowest = std::max(slowest, Clock::now() - start);
        ++frames;
    }
    EXPECT_GT(frames, 60);
    EXPECT_LT(slowest, std::chrono::seconds(1));
    // A second request runs to its end while the first still hangs, so one stalled server does not
    // block the others.
    EXPECT_EQ(Fetch({server.Url("/other")}).error, "");
    EXPECT_FALSE(stalled->IsDone());
    EXPECT_EQ(Shared<HttpClient>().PendingCount(), 1u);
    // Destroying the request is what cancels it. The server then sees the connection close, and
    // the client stops counting it as pending.
    stalled.reset();
    EXPECT_TRUE(RunUntil([&] { return server.Stalled() == 0; }));
    EXPECT_EQ(Shared<HttpClient>().PendingCount(), 0u);
}

TEST_F(Http, ReadsLocalFilesOnlyWhenTheAppChoseThemAndGetsWithoutFrames) {
    // The name holds both a space and a literal "%20", and the address below is not encoded. The
    // file is found only if the path is used as written, without decoding.
    WriteFile(folder / "a b%20.txt", "local");
    const std::string url = "file://" + (folder / "a b%20.txt").string();
    EXPECT_EQ(Fetch({.url = url, .localFile = true}).Text(), "local");
    // An address handed in from outside is only ever fetched from the web.
    for (const std::string& from :
         {url, "FILE://" + (folder / "a b%20.txt").string(), (folder / "a b%20.txt").string()}) {
        const HttpResponse refused = Fetch({from});
        EXPECT_EQ(refused.error, "not a web address") << from;
        EXPECT_TRUE(refused.body.empty()) << from;
    }
    EXPECT_EQ(BlockingGet(server.Url("/a b")).Text(), "reply:");
}

TEST_F(Http, AReplyLargerThanItsRequestTakesFailsAsItArrives) {
    // The limit is inclusive: a body of exactly 262144 bytes still passes.
    EXPECT_EQ(Fetch({.url = server.Url("/large"), .maxBodySize = 256 << 10}).body.size(), 256u << 10);
    // One announces its length, which refuses it at its head; the other does not, and is cut off as it grows.
    for (const auto& [path, refusal] : {std::pair{"/large", "announces more than the 100000 bytes"},
                                        std::pair{"/large/endless", "grew past the 100000 bytes"}}) {
        const HttpResponse refused = Fetch({.url = server.Url(path), .maxBodySize = 100'000});
        EXPECT_THAT(refused.error, testing::HasSubstr(refusal)) << path;
        EXPECT_LE(refused.body.size(), 100'000u) << path;
    }
    // In pieces smaller than the limit, none of a reply that announces too much is kept.
    const PacedServer paced({"HTTP/1.1 200 OK\r\nContent-Length: 262144\r\n\r\n", std::string(100, 'x'), 30, 10ms});
    const HttpResponse announced = Fetch({.url = paced.Url(), .maxBodySize = 1000});
    EXPECT_THAT(announced.error, testing::HasSubstr("announces more than"));
    EXPECT_TRUE(announced.body.empty());
    WriteFile(folder / "large", std::string(2000, 'x'));
    EXPECT_THAT(Fetch({.url = (folder / "large").string(), .localFile = true, .maxBodySize = 1000}).error,
                testing::HasSubstr("larger than"));
}

TEST_F(Http, AServerThatStallsOrDripsFailsTheRequestWhileASlowSteadyReplyArrivesWhole) {
    // The length matches the steady case, 20 pieces of 2000 bytes. The other cases never come near
    // it, so they cannot end by being complete.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 40000\r\n\r\n";
    const struct {
        const char* what;
        PacedServer::Pace pace;
        bool arrives;
    } cases[] = {
        {"silent before its headers", {}, false},
        {"silent after its headers", {head}, false},
        {"a byte a second", {head, "x", 40'000, 1000ms}, false},
        // 20 KB a second, for twice the patience.
        {"slow but steady", {head, std::string(2000, 'x'), 20, 100ms}, true},
    };
    for (const auto& [what, pace, arrives] : cases) {
        const PacedServer paced(pace);
        const SteadyClock::time_point start = SteadyClock::now();
        const HttpResponse response = Fetch({.url = paced.Url(), .patience = 1s});
        const SteadyClock::duration took = SteadyClock::now() - start;
        if (arrives) {
            EXPECT_EQ(response.error, "") << what;
            EXPECT_EQ(response.body.size(), 40'000u) << what;
            // The pieces take 20 x 100 ms = 2 s, so the reply outlasts a patience of 1 s and still
            // arrives.
            EXPECT_GT(took, 1500ms) << what;
        } else {
            EXPECT_NE(response.error, "") << what;
            // At a byte a second the whole reply would take 40,000 s, so this bound shows that a
            // trickle of bytes does not keep a request alive.
            EXPECT_LT(took, 10s) << what;
        }
    }
}

TEST_F(Http, FollowsRedirectsOnlyWithinTheirOriginSoThatKeysStayThere) {
    constexpr const char* KEY = "x-amz-server-side-encryption-customer-key";
    HttpServer elsewhere([](const HttpServer::Request&) -> HttpServer::Reply { return {.body = "elsewhere"}; });
    // The handler refers to `elsewhere`, which is declared first and so outlives this server.
    HttpServer home([&](const HttpServer::Request& request) -> HttpServer::Reply {
        if (request.path == "/away") {
            return {.status = 302, .headers = {{"Location", elsewhere.Url("/keys")}}};
        }
        if (request.path == "/around") {
            return {.status = 307, .headers = {{"Location", "/here?x=1"}}};
        }
        return {.body = "home"};
    });
    const HttpHeaders keys{{KEY, "c2VjcmV0"}};

    const HttpResponse away = Fetch({home.Url("/away"), {}, keys});
    EXPECT_THAT(away.error, testing::HasSubstr("another server"));
    EXPECT_TRUE(away.body.empty());
    EXPECT_THAT(elsewhere.Requests(), testing::IsEmpty()) << "another port is another origin";

    EXPECT_EQ(Fetch({home.Url("/around"), {}, keys}).Text(), "home");
    // The recorded path leaves out the query: the redirect to "/here?x=1" is seen as "/here".
    EXPECT_EQ(home.Requests().back().path, "/here");
    EXPECT_EQ(home.Requests().back().headers.Get(KEY), "c2VjcmV0");
}

TEST(HttpMessage, ReadsAContentLengthOfDigitsAloneAndAnOverlongOneAsTheLargest) {
    // A number too big for size_t is held at the maximum instead of wrapping round, since a
    // wrapped one could pass for a small length.
    const std::pair<std::string_view, std::optional<size_t>> cases[] = {
        {"12", 12},
        {" 7\t", 7},
        {"0", 0},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999999", SIZE_MAX},
    };
    for (const auto& [value, length] : cases) {
        EXPECT_EQ(ReadContentLength(value), length) << value;
    }
}

TEST(Url, ParsesAbsoluteAddressesOfAnySchemeAndEncodesForms) {
    const Url link = Url::Parse("quillora://Referrer?referrer=a%26b&id=1").value();
    // The host is lowercased, while the query keeps its spelling and its escapes.
    EXPECT_EQ(link.host, "referrer");
    EXPECT_EQ(link.query, "referrer=a%26b&id=1");
    EXPECT_FALSE(Url::Parse("referrer?id=1"));
    EXPECT_TRUE(Url::Parse("http://127.0.0.1:80/")->IsLoopback());
    // The whole host has to match; one that merely begins with the loopback address is an ordinary
    // name.
    EXPECT_FALSE(Url::Parse("http://127.0.0.1.example.com/")->IsLoopback());
    // The é becomes its two UTF-8 bytes, C3 A9. A space is written as %20, not as a plus, and an
    // empty value keeps its equals sign.
    EXPECT_EQ(FormEncode({{"a b", "é&="}, {"scope", ""}}), "a%20b=%C3%A9%26%3D&scope=");
}

TEST(Url, AddsQueryFieldsOnceWithTheRightSeparator) {
    // Fields already present under a name being set are dropped, and the new ones go last but
    // before the fragment. Names are compared decoded and whole: "la%6Eg" is "lang" and goes,
    // "language" stays. The empty field between two ampersands disappears too.
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.example/list", "https://a.example/list?lang=2&id=x%20y"},
        {"https://a.example/list?", "https://a.example/list?lang=2&id=x%20y"},
        {"https://a.example/list?lang=en&audience=f", "https://a.example/list?audience=f&lang=2&id=x%20y"},
        {"https://a.example/list?la%6Eg=en&&lang=ja#top", "https://a.example/list?lang=2&id=x%20y#top"},
        {"https://a.example/list?language=en", "https://a.example/list?language=en&lang=2&id=x%20y"},
    };
    for (const auto& [address, built] : cases) {
        EXPECT_EQ(WithQueryFields(address, {{"lang", "2"}, {"id", "x y"}}), built) << address;
    }
    // Only valid escapes are decoded: %26 turns into an ampersand, while the plus and "%zz" stay
    // as they are.
    EXPECT_EQ(UrlDecode("a%26b+%zz"), "a&b+%zz");
}

TEST(Tcp, SurvivesAPeerThatLeftAndStopsOnRequest) {
    TcpListener listener(0);
    EXPECT_THROW(TcpListener{listener.Port()}, Error);
    // The temporary connection closes at the end of this statement, so the listener's side reads
    // the five bytes and then the end of the stream, an empty string.
    TcpConnection::ToLoopback(listener.Port()).Write("hello");
    TcpConnection client = listener.Accept().value();
    EXPECT_EQ(client.Read(100), "hello");
    EXPECT_EQ(client.Read(100), "");
    // A peer that has gone must show as false from Write, not as an exception or a signal that
    // ends the process.
    EXPECT_FALSE(client.Write(std::string(16 << 20, 'x')));
    // Nobody connects, so only the stop can end this Accept. The jthread requests it on leaving
    // the scope and joins before the listener, declared earlier, is destroyed.
    const std::jthread waiting([&](const std::stop_token& stop) { EXPECT_FALSE(listener.Accept(stop)); });
}

}  // namespace
}  // namespace quillora::test
