// A server that means harm, and the links that come with it: what it names is never the player's files, what it sends
// is bounded, and the player always gets on.

#include <gmock/gmock.h>

#include "driver/story_steps.h"
#include "lobby/sign_in_test.h"
#include "platform/core/files.h"

namespace quillora::test {
namespace {

constexpr const char* OBJECT_URL = R"(http://127\.0\.0\.1:\d+/objects/[0-9a-f]+)";
constexpr std::string_view LETTERS = "the player's own letters";

class HostileServerJourney : public SignInTest {
protected:
    /// The files below the app's folders that hold `text`, and those that others than the player could read.
    struct Stored {
        std::vector<std::string> holding;
        std::vector<std::string> open;
    };

    Stored LookThroughStoredFiles(std::string_view text) const {
        Stored found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(app.Folder())) {
            if (!entry.is_regular_file() || entry.path() == Secret()) {
                continue;
            }
            const std::string name = std::filesystem::relative(entry.path(), app.Folder()).string();
            if (std::string(AsText(ReadFile(entry.path()))).find(text) != std::string::npos) {
                found.holding.push_back(name);
            }
            using enum std::filesystem::perms;
            if ((entry.status().permissions() & (group_all | others_all)) != none) {
                found.open.push_back(name);
            }
        }
        return found;
    }

    Path Secret() const { return app.Folder() / "home" / "letters.txt"; }
};

TEST_F(HostileServerJourney, AddressesOfThePlayersFilesReadNothingAndThePlayGoesOnOnceTheyAreHonest) {
    WriteFile(Secret(), LETTERS);
    const std::string file = "file://" + Secret().string();
    // Every picture and every asset that the server names is the player's file: the advertisements always, the
    // thumbnails of the season picker and then the chapter's assets once.
    app.Server().Inject({.target = "010004", .times = server::Fault::ALWAYS, .rewrite = {{OBJECT_URL, file}}});
    app.Server().Inject({.target = "020002", .rewrite = {{OBJECT_URL, file}}});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("The season picker could not load"));
    app.RunSeconds(0.4);
    app.Click("ok");

    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }, 30.0)) << testing::PrintToString(app.Texts());
    app.Server().Inject({.target = "020002", .rewrite = {{OBJECT_URL, file}}});
    app.RunSeconds(0.5);
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    app.RunSeconds(0.4);  // the dialog opens
    app.Screenshot("hostile_asset_addresses");
    app.Click("ok");
    // The story starts: it asks the player's name first.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_okButton"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_EQ(Sent("020002"), 4u);

    const Stored stored = LookThroughStoredFiles(LETTERS);
    EXPECT_THAT(stored.holding, testing::IsEmpty());
    EXPECT_THAT(stored.open, testing::IsEmpty());
}

TEST_F(HostileServerJourney, AnOverlongLinkAndAnOversizedReplyLockNobodyOut) {
    // An older build stored what such a link brought and sent it with every sign-in.
    app.options.deepLink = "quillora://referrer?referrer=utm_source%3D" + std::string(8300, 'a');
    app.Server().Inject({.target = "010001", .body = std::string(40 << 20, 'x')});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");

    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_EQ(FirstSceneOpenings(), 0);
    // The reply was cut off as it came, long before all of it was held.
    const auto held = std::ranges::find_if(log.Entries(), [](const LogEntry& entry) {
        return entry.message.starts_with("API reply:") && entry.message.find("larger than") != std::string::npos;
    });
    ASSERT_NE(held, log.Entries().end());
    app.RunSeconds(0.4);
    app.Screenshot("hostile_oversized_reply");
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }, 30.0)) << testing::PrintToString(app.Texts());

    app.Restart();
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }, 30.0)) << testing::PrintToString(app.Texts());
    for (const server::Request& request : app.Server().Requests("010001")) {
        EXPECT_EQ(request.Header("X-referrer"), "");
    }
}

}  // namespace
}  // namespace quillora::test
