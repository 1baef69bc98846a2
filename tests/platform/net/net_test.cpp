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

class Http : public RuntimeTest {
protected:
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
    EXPECT_EQ(response.Text(), "reply:\0\xFF\0"s);
    EXPECT_EQ(response.headers.Get("x-status"), "1");
    const auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.headers.Get("X-referrer"), "aX-Evil: 1");
    EXPECT_FALSE(seen.headers.Has("X-Evil"));
    EXPECT_FALSE(seen.headers.Has("X-long"));
}

TEST_F(Http, SendsHeadersInOrderAndEmptyOnesToo) {
    TcpListener listener(0);
    const WebRequest request(
        {fmt::format("http://127.0.0.1:{}/", listener.Port()), {}, {{"Z", "1"}, {"Empty", ""}, {"A", "2"}}});
    EXPECT_THAT(listener.Accept()->Read(4096), testing::HasSubstr("Z: 1\r\nEmpty:\r\nA: 2\r\n"));
}

TEST_F(Http, ReportsFailuresAndKeepsTheBodyOfAnErrorStatus) {
    const HttpResponse missing = Fetch({server.Url("/missing")});
    EXPECT_EQ(missing.error, "HTTP status 404");
    EXPECT_EQ(missing.Text(), "reply:");
    for (const std::string& url :
         {server.Url("/cut"), "http://127.0.0.1:1/"s, "ftp://127.0.0.1/"s, ""s, "file:///none"s}) {
        EXPECT_NE(Fetch({url}).error, "") << url;
    }
}

TEST_F(Http, FollowsRedirectsOnlyWithoutCredentials) {
    EXPECT_EQ(Fetch({server.Url("/moved"), {}, {{"Authorization", "Bearer t"}}}).status, 307);
    EXPECT_EQ(Fetch({server.Url("/moved"), ToBytes("password=p")}).status, 307);
    EXPECT_EQ(server.Requests().size(), 2u);
    const HttpResponse followed = Fetch({server.Url("/moved")});
    EXPECT_EQ(followed.status, 200);
    EXPECT_FALSE(followed.headers.Has("Location"));
}

TEST_F(Http, FramesGoOnWhileAServerStallsAndCancellingHangsUp) {
    std::optional<WebRequest> stalled(std::in_place, HttpRequest{server.Url("/stall")});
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
    EXPECT_EQ(Fetch({server.Url("/other")}).error, "");
    EXPECT_FALSE(stalled->IsDone());
    EXPECT_EQ(Shared<HttpClient>().PendingCount(), 1u);
    stalled.reset();
    EXPECT_TRUE(RunUntil([&] { return server.Stalled() == 0; }));
    EXPECT_EQ(Shared<HttpClient>().PendingCount(), 0u);
}

TEST_F(Http, ReadsLocalFilesOnlyWhenTheAppChoseThemAndGetsWithoutFrames) {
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
    EXPECT_EQ(Fetch({.url = server.Url("/large"), .maxBodySize = 256 << 10}).body.size(), 256u << 10);
    for (const char* path : {"/large", "/large/endless"}) {
        const HttpResponse refused = Fetch({.url = server.Url(path), .maxBodySize = 100'000});
        EXPECT_THAT(refused.error, testing::HasSubstr("larger than")) << path;
        EXPECT_LE(refused.body.size(), 100'000u) << path;
    }
    // The length that a reply announces is enough to refuse it.
    EXPECT_TRUE(Fetch({.url = server.Url("/large"), .maxBodySize = 1000}).body.empty());
    WriteFile(folder / "large", std::string(2000, 'x'));
    EXPECT_THAT(Fetch({.url = (folder / "large").string(), .localFile = true, .maxBodySize = 1000}).error,
                testing::HasSubstr("larger than"));
}

TEST(Url, ParsesAbsoluteAddressesOfAnySchemeAndEncodesForms) {
    const Url link = Url::Parse("quillora://Referrer?referrer=a%26b&id=1").value();
    EXPECT_EQ(link.host, "referrer");
    EXPECT_EQ(link.query, "referrer=a%26b&id=1");
    EXPECT_FALSE(Url::Parse("referrer?id=1"));
    EXPECT_TRUE(Url::Parse("http://127.0.0.1:80/")->IsLoopback());
    EXPECT_FALSE(Url::Parse("http://127.0.0.1.example.com/")->IsLoopback());
    EXPECT_EQ(FormEncode({{"a b", "é&="}, {"scope", ""}}), "a%20b=%C3%A9%26%3D&scope=");
}

TEST(Url, AddsQueryFieldsOnceWithTheRightSeparator) {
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
    EXPECT_EQ(UrlDecode("a%26b+%zz"), "a&b+%zz");
}

TEST(Tcp, SurvivesAPeerThatLeftAndStopsOnRequest) {
    TcpListener listener(0);
    EXPECT_THROW(TcpListener{listener.Port()}, Error);
    TcpConnection::ToLoopback(listener.Port()).Write("hello");
    TcpConnection client = listener.Accept().value();
    EXPECT_EQ(client.Read(100), "hello");
    EXPECT_EQ(client.Read(100), "");
    EXPECT_FALSE(client.Write(std::string(16 << 20, 'x')));
    const std::jthread waiting([&](const std::stop_token& stop) { EXPECT_FALSE(listener.Accept(stop)); });
}

}  // namespace
}  // namespace quillora::test
