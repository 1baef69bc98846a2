/*
 * Drives the way into the app against a scripted test server: a token request to /oauth, the
 * language choice, then the login batch. Two helpers each start one asynchronous step and run
 * frames until it reports, and the tests compare the recorded requests with what is left in the
 * shared credential store, preferences, device info and settings. A token has to be in place
 * before a login can be sent, so OauthLogin or SignIn comes first. Other tests cover failed and
 * cancelled token requests, the referrer header, and the platform and Google logins.
 */
#include "api/api_test.h"
#include "app/device_util.h"
#include "content/download/download_manager.h"
#include "platform/core/text.h"
#include "platform/device/credential_store.h"
#include "platform/device/device_info.h"
#include "platform/device/preferences.h"
#include "platform/device/settings.h"
#include "platform/net/url.h"
#include "platform/scene/world.h"

namespace quillora::api::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// No catalogue is loaded here: the app's own text stands in.
constexpr const char* CONNECTION_FAILED = "The connection failed. Please check your network and try again.";

// Accepts 32 characters, each 0-9 or a-f: an 'A' passes isxdigit but is turned away by isupper. A
// GUID written with dashes has 36 characters and already fails on size.
bool IsCompactGuid(const std::string& text) {
    return text.size() == 32 && std::ranges::all_of(text, [](char c) { return std::isxdigit(c) && !std::isupper(c); });
}

class SignInTest : public ApiTest {
protected:
    bool Login() {
        bool done = false;
        bool failed = false;
        // The failure callback sets both flags, so one wait on done covers either ending and
        // failed tells them apart.
        api->RequestLogin([&] { done = true; }, [&] { failed = done = true; });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return !failed;
    }

    bool OauthLogin() {
        // Empty means that the task is still running, which a plain bool could not tell from a
        // finished task that returned false. If the wait runs out, value_or reports a failed
        // login.
        std::optional<bool> result;
        login->StartTask([&]() -> Routine { result = co_await login->OauthLogin(); });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }
};

// The steps depend on each other: the token brings the languages, the choice sets the user's
// language, and the login brings the constants version that the second start sends back.
TEST_F(SignInTest, AFreshProfileSignsInChoosesALanguageAndLogsInThenASecondStartSkipsTheChoice) {
    ASSERT_FALSE(network->IsAuthed());
    ASSERT_TRUE(OauthLogin());
    // Read after OauthLogin, because a fresh profile gets its credentials on the way. The token
    // request must then carry this same pair as username and password.
    const std::string uuid = Shared<CredentialStore>().Get("uuid").value_or("");
    const std::string guid = Shared<CredentialStore>().Get("guid").value_or("");
    EXPECT_TRUE(IsCompactGuid(uuid)) << uuid;
    EXPECT_TRUE(IsCompactGuid(guid)) << guid;
    EXPECT_NE(uuid, guid);

    const std::vector<server::Request> tokens = server->Requests("/oauth");
    ASSERT_EQ(tokens.size(), 1u);
    // The whole body is compared, not searched, so an extra or a missing field fails as well as a
    // wrong value.
    EXPECT_EQ(tokens[0].body, FormEncode({{"grant_type", "password"},
                                          {"client_id", "2"},
                                          {"client_secret", SECRET},
                                          {"username", uuid},
                                          {"password", guid},
                                          {"package_name", server->Package()},
                                          {"app_type_id", "1"},
                                          {"scope", "*"}}));
    // False here although the token has arrived, and true at the same point after the restart
    // below: this pair of checks tells a first start from a later one.
    EXPECT_FALSE(network->IsInitializedUser());
    // The token brought the languages, so the choice needs no request of its own.
    ASSERT_EQ(master->LanguageList().size(), 2u);

    bool chosen = false;
    api->RequestLanguageSelect(8, [&] { chosen = true; });
    RunUntilSet(chosen);
    // The chosen id 8 travels as text in the first two entries, and the status call 050001 closes
    // the batch.
    EXPECT_EQ(LastBatch("050007"),
              R"([{"id":"070002","language_id":"8"},{"id":"050007","language_id":"8"},{"id":"050001"}])");
    EXPECT_EQ(user->UserStatus().LanguageId, 8);

    ASSERT_TRUE(Login());
    // In the format string {{ and }} stand for single braces, and each bare {} takes an argument:
    // the account id once, the package name twice. The version in 010006 is empty because this
    // profile has no constants yet.
    EXPECT_EQ(LastBatch("010001"),
              fmt::format(R"([{{"id":"010001","account_id":"{}"}},{{"id":"020001","package_name":"{}"}},)"
                          R"({{"id":"010004"}},{{"id":"010006","version":""}},{{"id":"050001"}},{{"id":"013003"}},)"
                          R"({{"id":"070001","app_type_id":"1"}},{{"id":"060001"}},{{"id":"060002"}},)"
                          R"({{"id":"010005","package_name":"{}"}},{{"id":"010007"}}])",
                          LoginManager::GetPlatformAccountId(), server->Package(), server->Package()));
    const server::Request loginRequest = server->Requests("010001").back();
    EXPECT_EQ(loginRequest.Header("X-appVersion"), app::DeviceUtil::GetAppVersion());
    EXPECT_EQ(loginRequest.Header("X-osType"), "2");
    EXPECT_EQ(loginRequest.Header("X-versionCheck"), "1");
    EXPECT_EQ(loginRequest.Header("X-appType"), "1");
    EXPECT_EQ(loginRequest.Header("X-packagename"), server->Package());
    EXPECT_EQ(loginRequest.Header("X-countryCode"), Shared<DeviceInfo>().countryCode);
    EXPECT_EQ(loginRequest.Header("Accept"), "application/json");
    EXPECT_EQ(loginRequest.Header("Content-Type"), "application/x-msgpack");
    ASSERT_NE(master->GetDramaMasterData(server->Package()), nullptr);
    ASSERT_NE(master->ShopProductResponseData, nullptr);
    EXPECT_EQ(master->ShopProductResponseData->ProductList.size(), 2u);
    EXPECT_EQ(store->initialisations, 1);
    EXPECT_GT(user->UserLocal().LastLoginAt, 0.0);
    // Kept for the last check of the test. It must not be empty, or the second login's version
    // could not be told from the first one's.
    const std::string constantsVersion = master->GetStringConstant("constants_version", "");
    ASSERT_FALSE(constantsVersion.empty());

    RestartApp();
    ASSERT_TRUE(OauthLogin());
    EXPECT_TRUE(network->IsInitializedUser());
    // The same uuid and guid must go out again: credentials that changed with a restart would sign
    // in as somebody else.
    EXPECT_THAT(server->Requests("/oauth").back().body, HasSubstr("username=" + uuid + "&password=" + guid));
    ASSERT_TRUE(Login());
    EXPECT_THAT(LastBatch("010001"), HasSubstr(R"({"id":"010006","version":")" + constantsVersion + R"("})"));
}

TEST_F(SignInTest, AFailedTokenRequestEndsOnlyAfterItsDialogAndAnUnreadableReplyKeepsTheTokenThatWorks) {
    // The three failures of this test share one host, whose shown count runs on: 1 for this
    // dropped connection, 2 for the unreadable reply, 3 for the cancelled request.
    server->Inject({.target = "/oauth", .drop = true});
    std::optional<bool> result;
    login->StartTask([&]() -> Routine { result = co_await login->OauthLogin(); });
    ASSERT_TRUE(RunUntil([&] { return host->shown == 1; }));
    // A few more frames give a result that comes too early the time to show. Checking in the very
    // frame of the dialog could miss it.
    RunFrames(5);
    EXPECT_FALSE(result.has_value()) << "the failure must wait for the dialog";
    EXPECT_EQ(host->Confirm(), CONNECTION_FAILED);
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(network->IsAuthed());

    SignIn();
    // A reply without its refresh token is unreadable: the token that came before stays in use.
    server->Inject({.target = "/oauth", .patch = R"({"refresh_token": null, "access_token": "half-read-4711"})"});
    bool failed = false;
    network->OauthRequest([] { ADD_FAILURE() << "an unreadable reply succeeded"; }, [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return host->shown == 2; }));
    host->Confirm();
    RunUntilSet(failed);
    // The status call is the proof that the earlier token is still in use, since it can succeed
    // only with a token that the server accepts.
    bool statusCame = false;
    api->RequestUserStatus([&] { statusCame = true; }, [] { ADD_FAILURE() << "the old token no longer works"; });
    RunUntilSet(statusCame);
    EXPECT_TRUE(host->open.empty());
    EXPECT_FALSE(log.Contains("half-read-4711")) << "a failed token reply is not logged either";

    // The token waits in the download queue, so a game start that empties the queue cancels it: that is a failure too.
    server->Inject({.target = "/oauth", .stall = true});
    bool cancelled = false;
    network->OauthRequest([] { ADD_FAILURE() << "a cancelled token request succeeded"; }, [&] { cancelled = true; });
    // Waits until the server holds the request, so that the queue is emptied while the token is
    // truly under way and not before it was sent.
    ASSERT_TRUE(RunUntil([&] { return server->Waiting() == 1; }));
    FindComponent<content::DownloadManager>()->DestroyAllDownload();
    ASSERT_TRUE(RunUntil([&] { return host->shown == 3; }));
    EXPECT_EQ(host->Confirm(), CONNECTION_FAILED);
    RunUntilSet(cancelled);
    // Released after the failure was seen, so the late reply cannot be what ended the wait.
    server->Release();
}

TEST_F(SignInTest, AReferrerWithALineBreakIsNotStoredAndAddsNoHeader) {
    SignIn();
    // A line break would end the header, and the rest would read as a header of its own. The
    // setter refuses such a value.
    app::DeviceUtil::SetReferrer("friend\r\nX-Injected: 1");
    EXPECT_EQ(app::DeviceUtil::GetReferrer(), "");
    // Writing the field directly goes round the setter, so this half checks that the value is also
    // held back when the headers are built.
    Shared<DeviceInfo>().referrer = "store\r\nX-Injected: 1";
    ASSERT_TRUE(Login());
    const server::Request request = server->Requests("010001").back();
    EXPECT_EQ(request.Header("X-Injected"), "");
    EXPECT_EQ(request.Header("X-referrer"), "");
}

TEST_F(SignInTest, AnOverlongReferrerThatAnOlderBuildStoredDoesNotStopTheSignIn) {
    SignIn();
    // The prefix has 11 characters, so the value comes to 8311.
    const std::string overlong = "utm_source=" + std::string(8300, 'a');
    app::DeviceUtil::SetReferrer(overlong);
    EXPECT_EQ(app::DeviceUtil::GetReferrer(), "");
    // Stored directly because SetReferrer has just refused the value. The login must then leave
    // out the header and also remove the key.
    Shared<Preferences>().SetString("referrer", overlong);
    ASSERT_TRUE(Login());
    EXPECT_EQ(server->Requests("010001").back().Header("X-referrer"), "");
    EXPECT_FALSE(Shared<Preferences>().HasKey("referrer"));
    // A short referrer must still get through afterwards: dropping the long one does not switch
    // the header off.
    app::DeviceUtil::SetReferrer("utm_source=friend");
    ASSERT_TRUE(Login());
    EXPECT_EQ(server->Requests("010001").back().Header("X-referrer"), "utm_source=friend");
}

TEST_F(SignInTest, WithoutGameServicesTheAccountIdIsTheDevicesOwnAndPlatformLoginsSucceedAtOnce) {
    // The application id decides whether Google services count as supported, so it must be set
    // before the account id is asked for.
    Shared<Settings>().Set("application_id", "com.quillora.lamp.huawei");
    ASSERT_TRUE(app::DeviceUtil::IsGoogleServicesUnsupported());
    EXPECT_EQ(LoginManager::GetPlatformAccountId(), app::DeviceUtil::GetOrCreateUUID());
    for (const auto type :
         {LoginManager::LoginType::GGPS, LoginManager::LoginType::IOSGC, LoginManager::LoginType::NONE}) {
        std::optional<bool> result;
        login->StartTask([&]() -> Routine { result = co_await login->PlatformLogin(type); });
        // No frames are run here, so the result must be there when StartTask returns.
        EXPECT_EQ(result, true) << "a platform login that needs nothing must not wait a frame";
    }
}

TEST_F(SignInTest, GoogleSignInTriesSilentlyThenWithThePicker) {
    auto& google = Shared<GoogleSignIn>();
    google.pickedUser = GoogleSignInUser{.UserId = "g-17", .IdToken = "id-token"};
    // The outer optional says that the task has finished, the inner one whether it found a user.
    std::optional<std::optional<GoogleSignInUser>> result;
    login->StartTask([&]() -> Routine { result = co_await login->GoogleSignInAuthenticate(); });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->UserId, "g-17");
    EXPECT_EQ(google.WebClientId(), Shared<Settings>().GetString("google_web_client_id"));
    EXPECT_TRUE(log.Contains("Google UserID:g-17"));

    // With no user left to pick, the second round can get g-17 only from the silent attempt.
    google.pickedUser.reset();
    // Without this reset the next wait would end at once on the first round's result.
    result.reset();
    login->StartTask([&]() -> Routine { result = co_await login->GoogleSignInAuthenticate(); });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ((*result)->UserId, "g-17") << "the account chosen before is found without the picker";
}

}  // namespace
}  // namespace quillora::api::test
