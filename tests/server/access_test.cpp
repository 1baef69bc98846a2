#include <future>

#include "platform/core/error.h"
#include "platform/net/tcp.h"
#include "server/server_test.h"

namespace quillora::server {
namespace {

using testing::HasSubstr;
using testing::Not;
using ServerAccess = ServerTest;

TEST_F(ServerAccess, GivesATokenOnlyForTheRightSecretAndPassword) {
    EXPECT_EQ(RequestToken("ann", "open-sesame", "guess")->get_header_value("X-Status"), "4");
    EXPECT_EQ(RequestToken("ann", "guess")->get_header_value("X-Status"), "4");
    EXPECT_EQ(RequestToken("", "open-sesame")->get_header_value("X-Status"), "2");

    const auto isInit = [&] { return Value::parse(RequestToken("ann", "open-sesame")->body)["is_init"]; };
    EXPECT_EQ(isInit(), 0);
    Send(R"([{"id":"050007","language_id":"8"}])");
    EXPECT_EQ(isInit(), 1);

    token += "0";
    EXPECT_EQ(StatusOf(R"([{"id":"050001"}])"), 4);
}

TEST_F(ServerAccess, KeepsAccountsApartAndNoSecretInTheClear) {
    Send(R"([{"id":"050015","drama_id":"7","nickname":"Ann'); DROP TABLE accounts; --"}])");
    const std::string annsToken = token;
    SignIn("bob");
    EXPECT_TRUE(Send(R"([{"id":"050014","drama_id":"7"}])")["050014"].empty());
    token = annsToken;
    EXPECT_EQ(Send(R"([{"id":"050014","drama_id":"7"}])")["050014"][0]["nickname"], "Ann'); DROP TABLE accounts; --");

    server.reset();
    const std::string stored = ReadTextFile(options.dataFolder / "server.sqlite");
    EXPECT_THAT(stored, HasSubstr("DROP TABLE"));
    EXPECT_THAT(stored, Not(HasSubstr("open-sesame")));
    EXPECT_THAT(stored, Not(HasSubstr(annsToken)));
}

TEST_F(ServerAccess, ItsDatabaseAndJournalsAreTheOwnersAlone) {
    const auto modes = [&] {
        std::map<std::string, std::filesystem::perms> found;
        for (const auto& entry : std::filesystem::directory_iterator(options.dataFolder)) {
            found.emplace(entry.path().filename().string(), entry.status().permissions());
        }
        return found;
    };
    using enum std::filesystem::perms;
    Send(R"([{"id":"050015","drama_id":"7","nickname":"Ann"}])");
    EXPECT_THAT(modes(), testing::IsSupersetOf({testing::Pair("server.sqlite", owner_read | owner_write),
                                                testing::Pair("server.sqlite-wal", owner_read | owner_write)}));
    EXPECT_THAT(modes(), testing::Each(testing::Pair(testing::_, owner_read | owner_write)));

    // What an older build left open to all is closed at the next start.
    server.reset();
    std::filesystem::permissions(options.dataFolder / "server.sqlite", std::filesystem::perms(0644));
    server = std::make_unique<LocalServer>(options);
    EXPECT_THAT(modes(), testing::Each(testing::Pair(testing::_, owner_read | owner_write)));
}

TEST_F(ServerAccess, ABadCallFailsItsWholeBatch) {
    for (const char* bad : {R"({"id":"999999"})", R"({"no":"id"})", "5", R"({"id":"012003","asset_id":"4"})",
                            R"({"id":"012003","asset_id":"4","asset_num":"4294967297"})",
                            R"({"id":"050007","language_id":"3"})", R"({"id":"020001","package_name":"other"})",
                            R"({"id":"050008","drama_id":"7","episode_id":"102","chapter_id":"4","save_slot":"1"})",
                            R"({"id":"020002","drama_id":7,"hash_list":[1]})"}) {
        const std::string start =
            R"([{"id":"012003","asset_id":"4","asset_num":"5"},)"
            R"({"id":"050008","drama_id":"7","episode_id":"101","chapter_id":"1","save_slot":"1"},)";
        EXPECT_EQ(StatusOf(start + bad + "]"), 2) << bad;
    }
    EXPECT_EQ(Status()["ruby"], 10);
    EXPECT_FALSE(server->PlayerSave(101));
}

TEST_F(ServerAccess, AnswersTheDebugOperationsOnlyWhenItIsToldTo) {
    const char* debugCalls[] = {R"({"id":"012001"})", R"({"id":"012002"})",
                                R"({"id":"012003","asset_id":"4","asset_num":"5"})", R"({"id":"012004"})"};
    for (const bool debugOperations : {false, true}) {
        options.debugOperations = debugOperations;
        server = std::make_unique<LocalServer>(options);
        SignIn();
        for (const char* call : debugCalls) {
            EXPECT_EQ(StatusOf(fmt::format("[{}]", call)), debugOperations ? 1 : 2) << call;
        }
        EXPECT_EQ(Status()["ruby"], debugOperations ? 10 + 5 : 10);
    }
}

TEST_F(ServerAccess, SurvivesHostileBodies) {
    for (const std::string& body :
         {std::string(), std::string("\xc1"), std::string(200'000, '\x91'), std::string("\xdd\xff\xff\xff\xff"),
          std::string("\x91\xdb\xff\xff\xff\xff"), std::string("\x80")}) {
        EXPECT_EQ(Post("/api", body, "application/x-msgpack")->get_header_value("X-Status"), "2");
    }
    EXPECT_EQ(Status()["ruby"], 10);
}

TEST_F(ServerAccess, RefusesAPortThatIsTaken) {
    options.port = std::stoi(server->Url().substr(server->Url().rfind(':') + 1));
    EXPECT_THROW(LocalServer second(options), Error);
}

TEST_F(ServerAccess, FaultsApplyToTheirTargetSoManyTimes) {
    const std::string grant = R"([{"id":"012003","asset_id":"4","asset_num":"1"},{"id":"050001"}])";
    server->Inject({.target = "012003", .times = 2, .status = 100});
    server->Inject({.target = "012003", .drop = true});
    server->Inject({.target = "012003", .patch = R"({"012003":null,"050001":{"ticket":77}})"});
    EXPECT_EQ(Status()["ticket"], 3);
    EXPECT_EQ(StatusOf(grant), 100);
    EXPECT_EQ(StatusOf(grant), 100);
    EXPECT_FALSE(Post("/api", ToMessagePack(Value::parse(grant)), "application/x-msgpack"));

    const Value patched = Send(grant);
    EXPECT_FALSE(patched.contains("012003"));
    EXPECT_EQ(patched["050001"]["ticket"], 77);
    EXPECT_EQ(patched["050001"]["ruby"], 11);
    ASSERT_EQ(server->Requests("012003").size(), 4U);
    EXPECT_EQ(server->Requests("012003").back().batchJson, grant);
}

TEST_F(ServerAccess, AFaultThatSkipsLetsSoManyRequestsPassFirst) {
    // The third request of any kind fails, and only that one. A later fault counts the requests that the first let
    // pass, but not the one that it took.
    server->Inject({.skip = 2, .status = 100});
    server->Inject({.target = "050001", .skip = 3, .status = 101});
    const std::string status = R"([{"id":"050001"}])";
    EXPECT_EQ(StatusOf(status), 1);
    EXPECT_EQ(StatusOf(status), 1);
    EXPECT_EQ(StatusOf(status), 100);
    EXPECT_EQ(StatusOf(status), 1);
    EXPECT_EQ(StatusOf(status), 101);
    EXPECT_EQ(StatusOf(status), 1);
}

TEST_F(ServerAccess, AStalledRequestWaitsWhileOthersAreAnswered) {
    const auto stalledCall = [&] {
        server->Inject({.target = "013003", .stall = true});
        auto call = std::async([&] {
            return bool(Post("/api",
                             "\x91\x81\xa2id\xa6"
                             "013003",
                             "application/x-msgpack"));
        });
        while (server->Waiting() == 0) {
            std::this_thread::yield();
        }
        return call;
    };
    auto released = stalledCall();
    EXPECT_EQ(Status()["ruby"], 10);
    EXPECT_EQ(server->Waiting(), 1);
    server->Release();
    EXPECT_TRUE(released.get());

    auto dropped = stalledCall();
    server->Stop();
    EXPECT_FALSE(dropped.get());
}

TEST_F(ServerAccess, AnswersAtOnceWhileHundredsOfClientsSendHalfARequest) {
    using namespace std::chrono;
    const auto port = static_cast<std::uint16_t>(std::stoi(server->Url().substr(server->Url().rfind(':') + 1)));
    std::vector<TcpConnection> halfSent;
    for (int client = 0; client < 500; ++client) {
        halfSent.push_back(TcpConnection::ToLoopback(port));
        halfSent.back().Write(client % 2 == 0 ? "GET /objects/"
                                              : "POST /api HTTP/1.1\r\nContent-Length: 9\r\n\r\n\x91");
    }
    const auto started = steady_clock::now();
    EXPECT_EQ(Status()["ruby"], 10);
    // Each of them used to hold a worker for seconds, so that this took minutes.
    EXPECT_LT(steady_clock::now() - started, seconds(1));
    EXPECT_EQ(halfSent.front().Read(100), "") << "the client that has waited longest makes room";
    EXPECT_EQ(halfSent.back().Read(100), "") << "and the newest is cut off when its time is up";
}

TEST_F(ServerAccess, AcknowledgesTheMetricsItCanRead) {
    const Value upload = {{"id", "011002"}, {"json", R"({"list":[{"id":"aaaa"},7,{"id":"bbbb"}],"V":0})"}};
    EXPECT_EQ(ToJson(Send(ToJson(Value::array({upload})))), R"({"011002":["aaaa","bbbb"]})");
    server->Inject({.acknowledge = 1});
    EXPECT_EQ(ToJson(Send(ToJson(Value::array({upload})))), R"({"011002":["aaaa"]})");
    EXPECT_EQ(ToJson(Send(R"([{"id":"011002","json":"{"}])")), R"({"011002":[]})");
}

}  // namespace
}  // namespace quillora::server
