/*
 * Takes a fresh player through choosing a language and signing in, then restarts the app and
 * checks that neither the question nor the text download comes again. Each run is steered by one
 * Language value and judged by what is on screen, by the requests the server received and by the
 * loaded texts.
 */
#include "lobby/sign_in_test.h"

#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"

namespace quillora::test {
namespace {

// The index and title together form the name of the drop-down entry, such as "Item 1: 日本語";
// termsTitle is the text expected under TERMS_TITLE once that language is loaded.
struct Language {
    int index;
    const char* title;
    const char* termsTitle;
};

class SignInJourney : public SignInTest, public testing::WithParamInterface<Language> {};

TEST_P(SignInJourney, AFreshStartAsksTheLanguageOnceAndASecondStartGoesStraightIn) {
    const Language& language = GetParam();
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("m_message") == "Choose your language"; }));
    EXPECT_FALSE(app.IsShown("BtnHide")) << "the first choice cannot be put off";
    EXPECT_EQ(Sent("010001"), 0u) << "no login before a language is chosen";

    app.Click("m_dropdown");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown(fmt::format("Item {}: {}", language.index, language.title)); }));
    app.RunSeconds(0.3);
    app.Screenshot(fmt::format("sign_in_languages_{}", language.index));
    app.Click(fmt::format("Item {}: {}", language.index, language.title));
    app.Click("BtnSelect");

    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    EXPECT_EQ(Sent("050007"), 1u);
    EXPECT_EQ(Sent("010001"), 1u);
    EXPECT_EQ(Sent("070002"), 1u);
    EXPECT_EQ(data::MasterDataManager::I18N("TERMS_TITLE"), language.termsTitle);
    app.RunSeconds(1.0);
    EXPECT_FALSE(app.IsShown("Spinner")) << "an overlay was left behind";
    app.Screenshot(fmt::format("sign_in_done_{}", language.index));

    // Only the requests are reset. The count of scene openings runs on, so the second start is
    // awaited as opening 2.
    app.Server().ClearRequests();
    app.Restart();
    bool asked = false;
    // The flag is latched on every poll, because a dialog that came and went before the scene
    // opened would be missed by a single check afterwards.
    ASSERT_TRUE(app.RunUntil([&] {
        asked = asked || LanguageDialogShown();
        return FirstSceneOpenings() == 2;
    }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(Sent("/oauth"), 1u);
    EXPECT_EQ(Sent("050007"), 0u);
    EXPECT_EQ(Sent("010001"), 1u);
    EXPECT_EQ(Sent("070002"), 0u) << "the texts come from the cache";
    EXPECT_EQ(data::MasterDataManager::I18N("TERMS_TITLE"), language.termsTitle);
}

// Test names may hold only ASCII letters, digits and underscores, so the suffix cannot be taken
// from the title "日本語".
INSTANTIATE_TEST_SUITE_P(Languages, SignInJourney,
                         testing::Values(Language{0, "English", "Terms of Service"}, Language{1, "日本語", "利用規約"}),
                         [](const auto& info) { return info.param.index == 0 ? "English" : "Japanese"; });

}  // namespace
}  // namespace quillora::test
