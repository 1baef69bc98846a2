/*
 * Drives the home screen and its settings by clicks and keys, and follows the ways from there into
 * the story and back. The fixture signs in first, waits for the first scene to open and only then
 * loads the main scene. Outcomes are read from the controls, the window, the preferences, the
 * mixer and the server's requests. Steps that change the screen wait for a control to appear and
 * often run a little longer, so that fades are over before the next click.
 */
#include <gmock/gmock.h>

#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "lobby/menu/individual_screen.h"
#include "lobby/sign_in_test.h"
#include "platform/core/runtime.h"
#include "platform/device/preferences.h"
#include "platform/device/window.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/video/video_player.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text.h"
#include "support/controls.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

// Index and title pick the language at sign-in; play and save are the labels that the menu and the
// settings must then show.
struct MenuLanguage {
    int index;
    const char* title;
    const char* play;
    const char* save;
    /// The story's text sizes, normal and large, which the settings' sample shows.
    float normalText;
    float bigText;
};

/// Signed in, in one language, and on the home screen, which a test opens as leaving a story does.
class HomeScreen : public SignInTest, public testing::WithParamInterface<MenuLanguage> {
protected:
    // Returns once the first scene has opened, so FirstSceneOpenings stands at 1 and a later
    // sign-in in the same test shows as 2. A failed wait is recorded but does not stop the test,
    // so later failures may only be its consequences.
    void SignIn(int index, const char* title) {
        app.Start();
        EXPECT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(index, title);
        EXPECT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    }

    /// Past the intro, which plays first in every run.
    void OpenHome(int index, const char* title, const Action& beforeHome = {}) {
        SignIn(index, title);
        // Runs after the sign-in but before the main scene loads, so user data changed here is in
        // place when the home screen is built. The window test sets the name "Mira" this way and
        // finds it in the settings.
        CallIfSet(beforeHome);
        ui::GlobalSceneManager::LoadMainScene();
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
        // The sub-screen's fade.
        app.RunSeconds(0.4);
    }

    // Dereferences the search result unchecked, so it may only be called while the home screen
    // exists. Where that is not certain, test FindComponent first.
    static lobby::IndividualScreen& Screen() { return *FindComponent<lobby::IndividualScreen>(); }
};

TEST_P(HomeScreen, ShowsItsMenuAndSettingsInThePlayersLanguage) {
    const MenuLanguage& language = GetParam();
    OpenHome(language.index, language.title);
    EXPECT_THAT(app.Texts(), testing::Contains(language.play));
    app.Screenshot(fmt::format("home_menu_{}", language.index));

    app.Click("BtnGoSettings");
    // Waits for the menu to go as well as for the settings to come, since both can be shown at
    // once during the change.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("InpNickName") && !app.IsShown("BtnPlay"); }));
    app.RunSeconds(0.4);
    EXPECT_THAT(app.Texts(), testing::Contains(language.save));
    app.Screenshot(fmt::format("home_settings_{}", language.index));
}

// Each TEST_P of the fixture runs once for each of these values. The last two numbers are the
// sample's sizes, 30 and 34 in English but 25 and 28 in Japanese.
INSTANTIATE_TEST_SUITE_P(Languages, HomeScreen,
                         testing::Values(MenuLanguage{0, "English", "Play", "Save", 30.0f, 34.0f},
                                         MenuLanguage{1, "日本語", "はじめる", "保存", 25.0f, 28.0f}),
                         [](const auto& info) { return info.param.index == 0 ? "English" : "Japanese"; });

using HomeSettings = HomeScreen;

/// The texts of the options of a drop-down.
std::vector<std::string> OptionTexts(const Dropdown& list) {
    std::vector<std::string> texts;
    for (const DropdownOption& option : list.Options()) {
        texts.push_back(option.text);
    }
    return texts;
}

// Tests under the HomeSettings name are TEST_F: they run once, have no parameter and must not call
// GetParam, so they pass their language to the fixture themselves.
TEST_F(HomeSettings, TheWindowKeepsItsSizeUntilThePlayerPicksOneOfTheDramasShape) {
    // A size that the player dragged the window to, which the list does not hold.
    app.options.prepare = [] { Shared<Window>().Resize(500, 900); };
    OpenHome(0, "English", [] { data::UserDataManager::Instance()->SetCharacterName("Mira"); });
    app.Click("BtnGoSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("InpNickName"); }));
    // Presses during a cross-fade are not held back, and Back would return to where the fade began.
    app.RunSeconds(0.4);
    EXPECT_EQ(Screen().NickNameInput->Value(), "Mira");
    const Dropdown& sizes = *Screen().ResolutionsDropDown;
    // Tall sizes for a tall drama, as far as they fit the display of 1920 x 1080.
    EXPECT_THAT(OptionTexts(sizes), testing::ElementsAre("500 x 900", "450 x 800", "540 x 960", "576 x 1024"));
    // The current size heads the list although 500 x 900 is not quite 9:16, as the other three are
    // (450 / 800 = 0.5625). It has to be offered, or the caption could not show the size in use.
    EXPECT_EQ(sizes.captionText->GetText(), "500 x 900");

    // Saving another setting leaves the window as it is.
    app.Click("BtnTextBig");
    app.Click("BtnSaveSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
    EXPECT_EQ(Shared<Window>().Size(), Vec2(500, 900));

    // A picked size is the one that saving gives the window.
    app.RunSeconds(0.4);
    app.Click("BtnGoSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("CMBScreenResolutions"); }));
    app.RunSeconds(0.4);
    app.Click("CMBScreenResolutions");
    // The number in the name is the entry's place counted from 0, so it depends on the extra 500 x
    // 900 at the head of the list.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Item 2: 540 x 960"); }));
    app.Click("Item 2: 540 x 960");
    app.Click("BtnSaveSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
    EXPECT_EQ(Shared<Window>().Size(), Vec2(540, 960));
    // The name was set before the screen opened and must come through both saves unchanged.
    EXPECT_EQ(data::UserDataManager::Instance()->UserLocal().DefaultName, "Mira");

    // The next start opens the window at the picked size, not at the one it would take by itself.
    app.Restart();
    EXPECT_EQ(Shared<Window>().Size(), Vec2(540, 960));
}

TEST_F(HomeSettings, SavingAnotherLanguageSignsInAgainInIt) {
    OpenHome(0, "English");
    app.Click("BtnGoSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("CMBLangList"); }));
    app.RunSeconds(0.4);
    EXPECT_EQ(Screen().LangsDropDown->captionText->GetText(), "English");
    app.Click("CMBLangList");
    app.Click("Item 1: 日本語");
    app.Click("BtnSaveSettings");
    // The first opening came from the fixture's sign-in, so the second one proves that saving
    // signed in again.
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }, 30.0));
    // The language's id is not its place in the list: entry 1 of the drop-down gives id 8.
    EXPECT_EQ(data::UserDataManager::Instance()->UserStatus().LanguageId, 8);
    // The sign-in in the new language leads back home, not into the story.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }, 30.0)) << testing::PrintToString(app.Texts());
    // The menu has been seen once already. Running on for a second and checking again catches a
    // story that would open over it late.
    app.RunSeconds(1.0);
    EXPECT_THAT(app.Texts(), testing::Contains("はじめる"));
    EXPECT_FALSE(episode::GameManager::Instance()->IsInGame());
    EXPECT_TRUE(app.IsShown("BtnPlay"));
}

TEST_P(HomeScreen, TheTextSizeButtonsSetTheSampleAndThePreference) {
    // In Japanese the story's sizes are those of the Asian font.
    const MenuLanguage& language = GetParam();
    OpenHome(language.index, language.title);
    app.Click("BtnGoSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnTextBig"); }));
    const Handle<Text> sample = FindShownControl("context")->GetComponent<Text>();
    // The button of the size in use is marked as the chosen one.
    const auto chosen = [] {
        // The names are gathered in a fixed order, so expecting exactly one of them also proves
        // that the other button is unmarked. A button that is not shown counts as unmarked.
        std::vector<std::string> marked;
        for (const char* name : {"BtnTextNormal", "BtnTextBig"}) {
            const Handle<Object> button = FindShownControl(name);
            const Handle<Object> mark = button ? Child(*button, "Chosen") : nullptr;
            if (mark && mark->IsActive()) {
                marked.emplace_back(name);
            }
        }
        return marked;
    };
    // Comparing floats for equality works here because the sizes are whole numbers, which a float
    // holds exactly.
    EXPECT_EQ(sample->fontSize, language.normalText);
    EXPECT_THAT(chosen(), testing::ElementsAre("BtnTextNormal"));
    app.Click("BtnTextBig");
    EXPECT_TRUE(app.RunUntil([&] { return sample->fontSize == language.bigText; }));
    // Save has not been pressed: the preference is expected to change with the click on the size
    // button itself.
    EXPECT_EQ(Shared<Preferences>().GetInt("useBigFont"), 1);
    EXPECT_THAT(chosen(), testing::ElementsAre("BtnTextBig"));
    app.RunSeconds(0.3);
    app.Screenshot(fmt::format("home_text_size_big_{}", language.index));
    app.Click("BtnTextNormal");
    EXPECT_TRUE(app.RunUntil([&] { return sample->fontSize == language.normalText; }));
    EXPECT_EQ(Shared<Preferences>().GetInt("useBigFont"), 0);
    EXPECT_THAT(chosen(), testing::ElementsAre("BtnTextNormal"));
}

TEST_F(HomeSettings, QuitFadesTheMenuOutAndEndsTheApp) {
    OpenHome(0, "English");
    app.Click("BtnExit");
    app.RunFrames(2);
    EXPECT_FALSE(Runtime::Current().QuitRequested()) << "the menu fades out first";
    // Two frames after the click there must be no request to quit yet, but it has to follow within
    // 2 seconds.
    EXPECT_TRUE(app.RunUntil([] { return Runtime::Current().QuitRequested(); }, 2.0));
}

/// The loudest sample that the mixer put out since the last call.
float Loudest() {
    // Samples swing to both sides of zero, so the absolute value counts: -0.5 and 0.2 give 0.5.
    // With nothing captured the result is 0, which fails a check for sound.
    float loudest = 0.0f;
    for (const float sample : Shared<AudioMixer>().TakeCaptured()) {
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

TEST_F(HomeSettings, TheIntroPlaysWithSoundOnceARunAfterAPauseAndAKeySkipsIt) {
    // OpenHome would wait until the menu is shown and so run past the intro, hence the sign-in
    // alone and the main scene loaded by hand below.
    SignIn(0, "English");
    Shared<AudioMixer>().StartCapture();
    ui::GlobalSceneManager::LoadMainScene();
    // The search comes first because Screen() dereferences its result, and the scene may not have
    // built the component yet.
    ASSERT_TRUE(app.RunUntil([] { return FindComponent<lobby::IndividualScreen>() && Screen().videoPlayer; }));
    app.RunSeconds(0.5);
    app.PressKey(Key::Space);
    EXPECT_TRUE(Screen().videoPlayer) << "a key before the movie has started skips nothing";
    EXPECT_FALSE(app.IsShown("BtnPlay")) << "nothing of the lobby shows during the pause";

    ASSERT_TRUE(app.RunUntil([] { return Screen().videoPlayer && Screen().videoPlayer->IsPlaying(); }, 2.0));
    // The result is dropped on purpose: the call empties the capture, so the next reading covers
    // only the second in which the movie plays.
    Loudest();
    app.RunSeconds(1.0);
    EXPECT_GT(Loudest(), 0.01f) << "the movie's sound";
    app.Screenshot("home_intro");
    app.PressKey(Key::Space);
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }, 2.0));
    EXPECT_FALSE(Screen().videoPlayer);
    EXPECT_TRUE(lobby::IndividualScreen::introPlayed());
    app.RunSeconds(0.5);
    EXPECT_GT(Loudest(), 0.01f) << "the menu's music";

    ui::GlobalSceneManager::LoadGameScene();
    // The old screen has to be gone before the main scene is loaded again, or its play button
    // could satisfy the next wait.
    ASSERT_TRUE(app.RunUntil([] { return !FindComponent<lobby::IndividualScreen>(); }));
    ui::GlobalSceneManager::LoadMainScene();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
    EXPECT_FALSE(Screen().videoPlayer) << "the second visit has no intro";
}

TEST_F(HomeSettings, HomeFromTheStoryTakesClicksWithinASecondInTheRunsFirstVisit) {
    SignIn(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }));
    app.RunSeconds(0.5);
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));

    // The intro opens the app; a player who comes home from the story has seen it open.
    episode::GameManager::Instance()->BackToHome();
    // The condition counts its own polls and holds only when the button is shown and almost
    // opaque, not when its fade begins. IsShown is asked first, so the control exists when its
    // alpha is read. The limit of 60 frames is the one second in the test's name.
    int frames = 0;
    ASSERT_TRUE(app.RunUntil(
        [&] { return ++frames, app.IsShown("BtnPlay") && CanvasGroup::AlphaOf(*FindShownControl("BtnPlay")) > 0.99f; },
        30.0));
    EXPECT_LE(frames, 60) << "frames at 60 a second";
    EXPECT_FALSE(Screen().videoPlayer);
}

TEST_F(HomeSettings, PlayStartsTheFirstEpisodeAndARefusedStartBringsTheMenuBack) {
    OpenHome(0, "English");
    app.Screenshot("home_menu_with_counters");
    // The failure is injected once and never withdrawn, yet the second press is expected to
    // succeed, so the test relies on it meeting a single request.
    app.Server().Inject({.target = "050008", .httpStatus = 500});
    app.Click("BtnPlay");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0));
    app.RunSeconds(0.4);
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
    EXPECT_EQ(Sent("050008"), 1u);

    app.RunSeconds(0.5);
    app.Click("BtnPlay");
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame() && game->ActiveThread(); }, 30.0));
    EXPECT_EQ(Sent("050008"), 2u);
    EXPECT_EQ(game->CurrentEpisodeId(), 101);
}

TEST_F(HomeSettings, NewGameResetsTheFirstEpisodeOnTheServerAndThenStartsIt) {
    OpenHome(0, "English");
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    // Without a save the question leads nowhere.
    app.Click("BtnNewGame");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }));
    app.RunSeconds(0.4);
    app.Click("ok");
    app.RunSeconds(1.0);
    // Confirming the dialog without a save must not send the reset.
    EXPECT_EQ(Sent("050006"), 0u);

    // A played episode is reset first, then started from its beginning.
    const std::int32_t drama = game->LoadedDramaData ? game->CurrentDramaId() : 1;
    // Starts episode 101 through the game manager to give it progress, with drama 1 as the
    // fallback when no drama data is loaded yet.
    game->RequestGameStart(drama, 101, episode::GameManager::DEFAULT_SAVE_SLOT);
    ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame() && game->ActiveThread(); }, 30.0));
    game->BackToHome();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnNewGame"); }));
    app.RunSeconds(0.5);
    // Without this, the search below could find the start request of the first play and compare
    // the reset with the wrong one.
    app.Server().ClearRequests();
    app.Click("BtnNewGame");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }));
    app.RunSeconds(0.4);
    EXPECT_EQ(app.TextOf("message"), "Start this episode over? Your progress in it will be lost.");
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame(); }, 30.0));
    // One copy of the list serves both searches, so their iterators can be compared by position.
    const std::vector<server::Request> sent = app.Server().Requests();
    const auto reset = std::ranges::find_if(sent, [](const auto& r) { return r.Matches("050006"); });
    const auto start = std::ranges::find_if(sent, [](const auto& r) { return r.Matches("050008"); });
    // Both must be found before the order is checked. A missing start would sit at the end: with 5
    // requests and the reset at 2, 2 < 5 would pass.
    ASSERT_NE(reset, sent.end());
    ASSERT_NE(start, sent.end());
    EXPECT_LT(reset - sent.begin(), start - sent.begin());
}

}  // namespace
}  // namespace quillora::test
