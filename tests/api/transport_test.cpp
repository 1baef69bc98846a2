/*
 * Checks what happens between sending a batch of operations and calling back, with the test server
 * told beforehand how to treat the replies. Where a reply is spoiled, the test injects the fault,
 * starts a call, runs frames until a dialog or an outcome shows, and counts the requests that
 * arrived; the fault must be in place before the call goes out. Depending on the reply, a failure
 * can bring a dialog, an error report, a token renewal or a link to the new version. Other tests
 * cover calls that overlap, and the metrics and advertising id that travel with ordinary calls.
 */
#include <chrono>

#include "api/api_test.h"
#include "data/analytics/analytics_helper.h"
#include "platform/device/link_opener.h"
#include "platform/device/settings.h"

namespace quillora::api::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

/// Counts the frames that the app runs.
class FrameCounter : public Component {
public:
    int frames = 0;

protected:
    void OnUpdate() override { ++frames; }
};

class TransportTest : public ApiTest {
protected:
    // Each test therefore starts with a token and with one /oauth request already on record, which
    // the counts below include. A test that needs a signed-out app calls RestartApp.
    TransportTest() { SignIn(); }

    // Both flags false means that the call is still pending, a state the tests check while a
    // dialog is open.
    struct Outcome {
        bool succeeded = false;
        bool failed = false;
    };

    /// A status call whose outcome the test can watch.
    std::shared_ptr<Outcome> CallStatus(std::optional<HttpHeaders> headers = std::nullopt) {
        // Shared with both callbacks, because this method returns before the reply comes and a
        // test may replace its own pointer with the next call's.
        auto outcome = std::make_shared<Outcome>();
        api->SendRequest(
            {MsgPack::Map({{"id", "050001"}})}, [outcome](const MsgPack&) { outcome->succeeded = true; },
            [outcome] { outcome->failed = true; }, std::move(headers));
        return outcome;
    }
};

struct StatusCase {
    int status;
    const char* message;
};

TEST_F(TransportTest, EachFailureStatusShowsItsDialogCausesItsTrafficAndFailsOnlyAfterOk) {
    // The catalogue is not loaded here: the app's own texts stand in.
    constexpr const char* CONNECTION_FAILED = "The connection failed. Please check your network and try again.";
    for (const StatusCase& status :
         {StatusCase{2, CONNECTION_FAILED}, StatusCase{3, "A new version is out. Please update to go on reading."},
          StatusCase{4, CONNECTION_FAILED},
          StatusCase{100, "The story is being looked after just now. Please come back a little later."}}) {
        SCOPED_TRACE(status.status);
        // Clears the last round's requests, so the counts below belong to this status alone. The
        // opened links are not cleared, hence the difference against linksBefore.
        server->ClearRequests();
        const size_t linksBefore = Shared<LinkOpener>().Opened().size();
        server->Inject({.target = "050001", .status = status.status});
        const auto outcome = CallStatus();
        ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
        RunFrames(3);
        EXPECT_FALSE(outcome->failed) << "the failure callback must wait for OK";
        EXPECT_EQ(host->Confirm(), status.message);
        // No frame runs between Confirm and this check, so the failure callback must run within
        // Confirm itself.
        EXPECT_TRUE(outcome->failed);
        EXPECT_FALSE(outcome->succeeded);
        // Gives a report, a token renewal or an unwanted repeat the time to reach the server
        // before they are counted.
        RunFrames(3);

        EXPECT_EQ(CountRequests("011004"), status.status == 2 ? 1 : 0) << "only status 2 is reported";
        EXPECT_EQ(CountRequests("/oauth"), status.status == 4 ? 1 : 0) << "only status 4 renews the token";
        EXPECT_EQ(CountRequests("050001"), 1) << "a failed call is never sent again";
        EXPECT_EQ(Shared<LinkOpener>().Opened().size() - linksBefore, status.status == 3 ? 1u : 0u);
        if (status.status == 3) {
            EXPECT_THAT(Shared<LinkOpener>().Opened().back(), HasSubstr(server->Package()));
        }
    }
}

TEST_F(TransportTest, IgnoringErrorsFailsAtOnceExceptForAnUpdateOrARenewedToken) {
    HttpHeaders silent;
    // The same header is used for both calls: with status 100 it suppresses the dialog, with
    // status 4 it does not.
    silent.Set("X-ignoreError", "1");
    server->Inject({.target = "050001", .status = 100});
    auto outcome = CallStatus(silent);
    ASSERT_TRUE(RunUntil([&] { return outcome->failed; }));
    EXPECT_EQ(host->shown, 0);

    server->Inject({.target = "050001", .status = 4});
    outcome = CallStatus(silent);
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    // One request from the sign-in and one renewal make 2.
    EXPECT_EQ(CountRequests("/oauth"), 2) << "the dialog comes once the token was renewed";
    EXPECT_FALSE(outcome->failed);
    host->Confirm();
    EXPECT_TRUE(outcome->failed);
}

TEST_F(TransportTest, EachCallRejectedForItsTokenRenewsItUntilThatWorksAndFailsOnce) {
    // Both calls are refused, and so is the first renewal. That renewal shows its dialog and is
    // repeated, then each call shows a dialog of its own and fails.
    server->Inject({.target = "050001", .times = 2, .status = 4});
    server->Inject({.target = "/oauth", .status = 4});
    const auto first = CallStatus();
    const auto second = CallStatus();
    int confirmed = 0;
    // The condition itself presses OK, since a refused renewal waits for its dialog and nothing
    // would move on otherwise. The inner loop takes several dialogs that are open in the same
    // frame.
    ASSERT_TRUE(RunUntil([&] {
        while (!host->open.empty()) {
            host->Confirm();
            ++confirmed;
        }
        return first->failed && second->failed;
    }));
    EXPECT_EQ(confirmed, 3) << "the refused renewal's dialog, then one for each call";
    EXPECT_EQ(CountRequests("/oauth"), 4) << "the first sign-in, two renewals and the repeat of the refused one";
    // Two calls, two requests: a renewed token does not send the refused calls again.
    EXPECT_EQ(CountRequests("050001"), 2);
    EXPECT_FALSE(first->succeeded || second->succeeded);
}

TEST_F(TransportTest, AnUnreadableReplyOrAFailingHandlerIsReportedThenFails) {
    // An empty X-Status counts as a missing one, as the report's text shows.
    server->Inject({.target = "050001", .headers = {{"X-Status", ""}}});
    auto outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    EXPECT_TRUE(outcome->failed);
    ASSERT_TRUE(RunUntil([&] { return CountRequests("011004") == 1; }));
    EXPECT_THAT(LastBatch("011004"), HasSubstr(R"("response":"Response status header not found Stack: )"));
    // The backslashes are expected: the failed batch is quoted inside a JSON string of the report.
    EXPECT_THAT(LastBatch("011004"), HasSubstr(R"(\"id\":\"050001\")"));

    // 0xc1 is the one type byte that MessagePack never uses.
    server->Inject({.target = "050001", .body = "\xc1 not MessagePack"});
    // Counts the runs of the success handler over the next two calls: none for the unreadable
    // body, one for the handler that throws.
    int applied = 0;
    bool failed = false;
    api->SendRequest(
        {MsgPack::Map({{"id", "050001"}})}, [&](const MsgPack&) { ++applied; }, [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    EXPECT_TRUE(failed);
    EXPECT_EQ(applied, 0);

    // What a handler applied before it raised stays, and the caller hears of the failure.
    failed = false;
    api->SendRequest(
        {MsgPack::Map({{"id", "050001"}})},
        [&](const MsgPack&) {
            ++applied;
            throw Error("the handler broke");
        },
        [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    EXPECT_TRUE(failed);
    EXPECT_EQ(applied, 1);
    // One report each for the missing status, the unreadable body and the throwing handler. They
    // may arrive after the dialog, so the test waits for the total.
    ASSERT_TRUE(RunUntil([&] { return CountRequests("011004") == 3; }));
    EXPECT_THAT(LastBatch("011004"), HasSubstr("the handler broke Stack: "));
}

TEST_F(TransportTest, AReportThatFailsIsNeitherReportedNorShown) {
    // Status 2 normally brings a dialog and a report. If that held for reports too, each failed
    // report would send another without end.
    server->Inject({.target = "011004", .times = server::Fault::ALWAYS, .status = 2});
    server->Inject({.target = "050001", .status = 2});
    const auto outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    // Long enough for a chain of reports or a second dialog to show itself.
    RunFrames(30);
    EXPECT_TRUE(outcome->failed);
    EXPECT_EQ(CountRequests("011004"), 1);
    EXPECT_EQ(host->shown, 1);
}

TEST_F(TransportTest, AStalledReplyLetsFramesGoOnAndTheCallsFinishOutOfOrder) {
    FrameCounter& counter = Object::Create("counter").AddComponent<FrameCounter>();
    // The slow call is sent first, so a client that handled replies strictly in order would finish
    // it first.
    server->Inject({.target = "013003", .delay = 3000ms});
    std::vector<std::string> finished;
    api->SendRequest({MsgPack::Map({{"id", "013003"}})}, [&](const MsgPack&) { finished.push_back("slow"); }, {});
    api->SendRequest({MsgPack::Map({{"id", "050001"}})}, [&](const MsgPack&) { finished.push_back("quick"); }, {});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return finished.size() == 1; }));
    EXPECT_THAT(finished, ElementsAre("quick"));
    const int framesAtQuick = counter.frames;
    ASSERT_TRUE(RunUntil([&] { return finished.size() == 2; }));
    EXPECT_THAT(finished, ElementsAre("quick", "slow"));
    // The clock starts only after both calls were made, so the limit lies a little below the delay
    // of 3000 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
    // At 60 frames a second, frames go on all the while the slow call waits.
    EXPECT_GT(counter.frames - framesAtQuick, 30);
}

TEST_F(TransportTest, ACallBeforeSignInFailsAtOnceAndSendsNothing) {
    RestartApp();
    server->ClearRequests();
    bool failed = false;
    api->RequestUserStatus([] { ADD_FAILURE(); }, [&] { failed = true; });
    // Checked without running a frame: the refusal must come within the call itself.
    EXPECT_TRUE(failed);
    bool done = false;
    api->StartTask([&]() -> Routine {
        EXPECT_FALSE(co_await api->RequestArchivedManifestAsync(7, 1));
        done = true;
    });
    // The coroutine has to finish inside StartTask, with a false result and no wait.
    EXPECT_TRUE(done);
    // A report has no callback to fail, so the request count below is what shows that it was
    // dropped.
    api->RequestStackTraceReport("early", "exception", "trace");
    RunFrames(3);
    EXPECT_EQ(CountRequests("/api"), 0);
    EXPECT_EQ(host->shown, 0);
}

TEST_F(TransportTest, AMetricRidesLastUntilTheServerAcknowledgesIt) {
    data::MetricsAnalyticsData::PushData("opened", "menu");
    // Only the call that carries the metric fails.
    server->Inject({.target = "011002", .status = 2});
    const auto first = CallStatus();
    const auto second = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    ASSERT_TRUE(RunUntil([&] { return second->succeeded; }));
    EXPECT_TRUE(first->failed);
    const std::vector<server::Request> carried = server->Requests("011002");
    ASSERT_EQ(carried.size(), 1u) << "only one call at a time takes the queue";
    EXPECT_EQ(carried[0].Header("X-analytics"), "1");
    // The metric's entry follows the call's own entry in the batch.
    EXPECT_THAT(WireText(carried[0].body), testing::StartsWith(R"([{"id":"050001"},{"id":"011002","json":")"));
    for (const server::Request& request : server->Requests("050001")) {
        if (!request.Matches("011002")) {
            EXPECT_EQ(request.Header("X-analytics"), "") << "a call without records says nothing of them";
        }
    }
    EXPECT_EQ(user->Analytics().list.size(), 1u) << "a failed call loses nothing";

    // The metric must outlive the app, so it is looked for again after a restart.
    RestartApp();
    SignIn();
    EXPECT_EQ(user->Analytics().list.size(), 1u);
    // The call succeeds but the server confirms no records. Success alone must not empty the list.
    server->Inject({.target = "050001", .acknowledge = 0});
    auto outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return outcome->succeeded; }));
    EXPECT_EQ(user->Analytics().list.size(), 1u) << "a record that was not acknowledged stays";
    outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return outcome->succeeded; }));
    EXPECT_EQ(user->Analytics().list.size(), 0u);
    // Shows that the removal was stored as well, so an acknowledged metric does not come back and
    // get sent twice.
    RestartApp();
    EXPECT_EQ(user->Analytics().list.size(), 0u);
}

TEST_F(TransportTest, AReplyThatSwitchesAnalyticsOffIsStillDelivered) {
    ASSERT_TRUE(data::AnalyticsHelper::IsEnble());
    // The switch arrives as a header on an otherwise good reply, so the success callback must
    // still run.
    server->Inject({.target = "050001", .headers = {{"X-analytics", "0"}}});
    const auto outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return outcome->succeeded; }));
    EXPECT_FALSE(data::AnalyticsHelper::IsEnble());
}

TEST_F(TransportTest, TheAdvertisingIdTravelsUntilTheFirstSuccess) {
    auto& advertising = Shared<AdvertisingIdService>();
    advertising.advertisingId = "ad-1234";
    advertising.trackingEnabled = true;
    RestartApp();
    Shared<AdvertisingIdService>().advertisingId = "ad-1234";
    Shared<AdvertisingIdService>().trackingEnabled = true;
    // The app takes up the id over the first frames, and the check below makes sure that it has it
    // before anything is sent.
    RunFrames(2);
    ASSERT_EQ(api->AdId(), "ad-1234");
    SignIn();
    // A dropped call is no success, so the id must go out again with the next one.
    server->Inject({.target = "050001", .drop = true});
    auto outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return outcome->succeeded; }));
    outcome = CallStatus();
    ASSERT_TRUE(RunUntil([&] { return outcome->succeeded; }));
    std::vector<std::string> adIds;
    for (const server::Request& request : server->Requests("050001")) {
        adIds.push_back(request.Header("X-adid"));
    }
    // In order: the dropped call, the first that succeeds, and the one after it, which no longer
    // carries the id. The sign-in before them did not use it up.
    EXPECT_THAT(adIds, ElementsAre("ad-1234", "ad-1234", ""));
}

}  // namespace
}  // namespace quillora::api::test
