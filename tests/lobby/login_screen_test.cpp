/*
 * Drives the whole app against a test server and checks the way from the token request to the
 * first scene, failures included. A test bends a server reply with Inject before the app asks for
 * it, starts or restarts the app, and steps it with RunUntil until a text, a control or a count
 * shows how far sign-in has come. Sent counts requests by target, so ClearRequests is needed
 * wherever a count must leave out an earlier run.
 */
#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "lobby/sign_in_test.h"
#include "platform/device/device_info.h"
#include "platform/services/service_record.h"

namespace quillora::test {
namespace {

using data::MasterDataManager;
using LoginScreenTest = SignInTest;

constexpr const char* CONNECTION_FAILED = "The connection failed. Please check your network and try again.";
constexpr const char* ONLY_JAPANESE = R"({"lang": [{"id": 8, "title": "日本語", "version": "1", "iso": "ja"}]})";

TEST_F(LoginScreenTest, AFailedTokenSaysSoInTheSystemsLanguageAndThatATapTriesAgain) {
    const struct {
        const char* language;
        const char* message;
        const char* hint;
    } cases[] = {
        {"en", CONNECTION_FAILED, "Click the screen to try again"},
        {"ja", "通信に失敗しました。ネットワークを確認して、もう一度お試しください。",
         "画面をクリックすると、もう一度接続します"},
    };
    for (const auto& [language, message, hint] : cases) {
        SCOPED_TRACE(language);
        // Sent starts from nothing in the second pass too, so the expected one and two requests
        // hold for both languages.
        app.Server().ClearRequests();
        // The language is set after the start below, so the drop waits 100 ms and the message
        // comes when the language is in place. One request uses the drop up: the next token
        // request is answered.
        app.Server().Inject({.target = "/oauth", .delay = std::chrono::milliseconds(100), .drop = true});
        app.IsRunning() ? app.Restart() : app.Start();
        // No catalogue is loaded on a first start: the texts come from the app itself.
        Shared<DeviceInfo>().language = language;
        ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("message") == message; }));
        EXPECT_FALSE(app.IsShown("cancel"));
        EXPECT_FALSE(app.IsShown("RetryHint"));
        app.RunSeconds(0.5);
        app.Screenshot(fmt::format("login_token_failed_{}", language));
        app.Click("ok");

        // Long enough for a retry on a short timer to show up: it would raise the count to 2.
        app.RunSeconds(3.0);
        EXPECT_EQ(Sent("/oauth"), 1u) << "nothing is sent until the player does something";
        EXPECT_FALSE(app.IsShown("Spinner"));
        EXPECT_EQ(app.TextOf("RetryHint"), hint);
        app.Screenshot(fmt::format("login_waits_for_a_tap_{}", language));

        app.PressKey(Key::Space);
        ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("m_message") == "Choose your language"; }));
        EXPECT_EQ(Sent("/oauth"), 2u);
        EXPECT_FALSE(app.IsShown("RetryHint"));
        // The overlay of the attempt that worked fades out; none may stay.
        EXPECT_TRUE(app.RunUntil([&] { return !app.IsShown("Spinner"); }, 2.0));
    }
}

TEST_F(LoginScreenTest, ALoneLanguageIsChosenWithoutADialog) {
    app.Server().Inject({.target = "/oauth", .patch = ONLY_JAPANESE});
    app.Start();
    bool asked = false;
    ASSERT_TRUE(app.RunUntil([&] {
        // The dialog could come and go before the first scene opens, so asked keeps a sighting
        // from any pass of this check instead of looking once at the end.
        asked = asked || LanguageDialogShown();
        return FirstSceneOpenings() == 1;
    }));
    EXPECT_FALSE(asked);
    ASSERT_EQ(Sent("050007"), 1u);
    EXPECT_THAT(app.Server().Requests("050007").front().batchJson, testing::HasSubstr("8"));
    EXPECT_EQ(Sent("010001"), 1u);
    EXPECT_EQ(data::UserDataManager::Instance()->UserStatus().LanguageId, 8);
    EXPECT_EQ(MasterDataManager::I18N("TERMS_TITLE"), "利用規約");
    // The end of the chain tells the attribution service of the login, once.
    std::vector<std::string> events;
    for (const ServiceCall& call : Shared<ServiceRecord>().CallsTo("attribution")) {
        if (call.name == "SendEvent") {
            events.push_back(call.Arg("event"));
        }
    }
    EXPECT_THAT(events, testing::ElementsAre("af_login"));
}

TEST_F(LoginScreenTest, AnEmptyLanguageListIsAFailureThatAsksAgain) {
    app.Server().Inject({.target = "/oauth", .patch = R"({"lang": []})"});
    // A token reply without languages makes the app ask for the list itself, so that reply must be
    // empty too before the failure shows.
    app.Server().Inject({.target = "070001", .patch = R"({"070001": []})"});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("message") == CONNECTION_FAILED; }));
    EXPECT_EQ(Sent("070001"), 1u);
    app.Click("ok");
    // Here the OK alone asks again, with no tap needed as after a dropped token. The second 070001
    // gets the server's normal list, and the dialog opens.
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("m_message") == "Choose your language"; }));
    EXPECT_EQ(Sent("070001"), 2u);
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
}

TEST_F(LoginScreenTest, ACatalogueWhoseVersionWasRaisedIsFetchedAgain) {
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));

    const std::string raised =
        R"([{"id": 1, "title": "English", "version": "raised", "iso": "en"},
            {"id": 8, "title": "日本語", "version": "raised", "iso": "ja"}])";
    // Doubled braces are literal in fmt, so this gives {"lang": [...]} with the list in place of
    // the single {}. Both replies that carry versions are raised alike.
    app.Server().Inject({.target = "/oauth", .patch = fmt::format(R"({{"lang": {}}})", raised)});
    app.Server().Inject({.target = "070001", .patch = fmt::format(R"({{"070001": {}}})", raised)});
    app.Server().ClearRequests();
    app.Restart();
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }));
    // The counts cover the restart alone: the language chosen before is kept, so no choice is
    // sent, but the catalogue is loaded once more.
    EXPECT_EQ(Sent("050007"), 0u);
    EXPECT_EQ(Sent("070002"), 1u);
}

// The login screen has no button of its own, so a refused start must not leave the player on the splash picture.
TEST_F(LoginScreenTest, ARefusedEpisodeStartIsTriedAgainOnceItsMessageIsAnswered) {
    app.Server().Inject({.target = "050008", .httpStatus = 500});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }));
    app.RunSeconds(0.5);
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0));
    EXPECT_EQ(Sent("050008"), 1u);
    app.RunSeconds(0.4);
    app.Click("ok");

    // The chain hands over again, and the episode chosen before starts without asking.
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame(); }, 30.0));
    // The first opening led to the item the player clicked, the second came after the OK. Likewise
    // 050008 was sent once and refused, then once and accepted.
    EXPECT_EQ(FirstSceneOpenings(), 2);
    EXPECT_EQ(Sent("050008"), 2u);
}

struct FreeSpace {
    int megabytes;
    // Position in the language dialog, not the language's id: 日本語 is at 1 here, while its id in
    // the replies above is 8.
    int languageIndex;
    const char* language;
    /// Empty when the drama opens at once.
    const char* warning;
};

class LoginFreeSpace : public SignInTest, public testing::WithParamInterface<FreeSpace> {};

// The sample drama asks for 10 MB.
TEST_P(LoginFreeSpace, TooLittleRoomWarnsInThePlayersLanguageAndOpensTheDramaAfterOK) {
    const FreeSpace& row = GetParam();
    app.options.prepare = [&] { Shared<DeviceInfo>().freeMegabytesOverride = row.megabytes; };
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(row.languageIndex, row.language);
    if (std::string_view(row.warning).empty()) {
        ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        EXPECT_FALSE(app.IsShown("message"));
        return;
    }
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("message") == row.warning; }));
    app.RunSeconds(0.5);
    EXPECT_EQ(FirstSceneOpenings(), 0);
    EXPECT_FALSE(app.IsShown("cancel"));
    app.Screenshot(fmt::format("login_free_space_{}", row.languageIndex));
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
}

// 9 and 10 lie on either side of the limit: 9 MB is under 10 and warns, 10 MB is just enough and
// does not.
INSTANTIATE_TEST_SUITE_P(Rows, LoginFreeSpace,
                         testing::Values(FreeSpace{9, 0, "English",
                                                   "There is little free space left on this device, so the story may "
                                                   "not download completely. Free some room if you can."},
                                         FreeSpace{9, 1, "日本語",
                                                   "端末の空き容量が少なくなっています。ストーリーを最後までダウンロー"
                                                   "ドできないことがあります。できれば容量を空けてください。"},
                                         FreeSpace{10, 0, "English", ""}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in a test name,
                             // so the index stands in for the title: 9 MB in Japanese becomes
                             // 9MbIn1.
                             return fmt::format("{}MbIn{}", info.param.megabytes, info.param.languageIndex);
                         });

}  // namespace
}  // namespace quillora::test
