#include <gmock/gmock.h>

#include "commerce/shop/modal_shop.h"
#include "driver/story_steps.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/choice/question_ui.h"
#include "lobby/sign_in_test.h"
#include "platform/device/window.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_rect.h"
#include "support/controls.h"
#include "support/pixels.h"
#include "ui/dialogs/modal_message.h"
#include "ui/dialogs/modal_scrolled_text.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

constexpr std::int32_t KEEPER = 102;

/// A language of the first-run list and the window that the player plays in; `name` starts the pictures' names.
struct Desk {
    int language;
    const char* title;
    int width;
    int height;
    const char* name;
};

/// The sample played with the keyboard and the mouse, as on any desktop, with each screen left as a picture.
class DesktopControls : public SignInTest, public testing::WithParamInterface<Desk> {
protected:
    void SetUp() override {
        const Desk setup = GetParam();
        app.Start();
        ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        app.RunSeconds(0.4);
        ChooseLanguage(setup.language, setup.title);
        game = PlayTheFirstPickedEpisode(app);
        // The window opens in the drama's shape; the player then drags it to another.
        app.ResizeWindow(setup.width, setup.height);
        app.RunSeconds(0.5);
        ASSERT_EQ(app.WindowSize(), Vec2(setup.width, setup.height));
    }

    void Shot(const std::string& name) const {
        app.RunSeconds(0.6);
        app.Screenshot(GetParam().name + name);
    }

    int Command() const {
        const Handle<engine::CommandThread> thread = game ? game->ActiveThread() : nullptr;
        return thread ? thread->CommandId() : -1;
    }

    bool Waiting() const {
        const Handle<engine::CommandThread> thread = game ? game->ActiveThread() : nullptr;
        return thread && thread->GetStatus() == engine::CommandThread::Status::WAITING;
    }

    /// Lets the line finish typing, presses the key, and tells whether the story went on to another command.
    bool KeyMovesTheStory(Key key) const {
        if (!app.RunUntil([&] { return Waiting(); }, 30.0)) {
            return false;
        }
        app.RunSeconds(1.5);
        const int before = Command();
        app.PressKey(key);
        return app.RunUntil([&] { return Command() != before; }, 2.0);
    }

    /// Goes on with Space until the choice shows.
    void SpaceToTheChoice() const {
        ASSERT_TRUE(app.RunUntil(
            [&] {
                if (Waiting()) {
                    app.PressKey(Key::Space);
                    app.RunSeconds(0.3);
                }
                return app.IsShown("AnswerText");
            },
            90.0));
        app.RunSeconds(1.0);
    }

    /// Waits out a loading, and closes the house ads that come up meanwhile with Escape and a video with its skip.
    void Settle() const {
        for (int round = 0; round < 30; ++round) {
            app.RunSeconds(0.5);
            if (app.IsShown("AdFrame")) {
                app.PressKey(Key::Escape);
            } else if (app.IsShown("AdSkip")) {
                app.Click("AdSkip");
            } else if (FindComponents<ui::ModalLoading>().empty()) {
                return;
            }
        }
    }

    /// Presses Escape while the control shows, a few times at most.
    void EscapeUntilGone(std::string_view control) const {
        for (int press = 0; press < 5 && app.IsShown(control); ++press) {
            app.PressKey(Key::Escape);
            app.RunSeconds(0.6);
        }
    }

    Handle<episode::GameManager> game;
};

TEST_P(DesktopControls, KeysGoOnCloseTheFrontDialogAndNeverActThroughOne) {
    EXPECT_TRUE(KeyMovesTheStory(Key::Space));
    EXPECT_TRUE(KeyMovesTheStory(Key::Return));
    const Vec2 window = app.WindowSize();
    if (window.x > window.y) {
        // A portrait stage in a landscape window: nothing of it reaches the bars beside it.
        const Bitmap wide = app.Screenshot(std::string(GetParam().name) + "story_side_bars");
        const int bar = static_cast<int>(window.x - window.y * 720.0f / 1280.0f) / 2;
        for (int y = static_cast<int>(window.y * 0.3f); y < static_cast<int>(window.y * 0.7f); y += 7) {
            for (const int x :
                 {2, bar / 2, bar - 3, static_cast<int>(window.x) - bar + 2, static_cast<int>(window.x) - 3}) {
                EXPECT_THAT(wide.At(x, y), IsColor("#000000", 6)) << x << ", " << y;
            }
        }
    }

    // The in-game menu takes the keys: neither key goes on, and Escape closes it.
    app.Click("BtnOnMenu");
    Settle();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnRestart"); }));
    app.RunSeconds(0.5);
    const int under = Command();
    app.PressKey(Key::Space);
    app.PressKey(Key::Return);
    app.RunSeconds(1.0);
    EXPECT_EQ(Command(), under);
    EXPECT_TRUE(app.IsShown("BtnRestart"));

    // Over it, the restart's question: Escape answers it with its cancel and leaves the menu, then closes the menu.
    app.Click("BtnRestart");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("cancel"); }));
    app.RunSeconds(0.5);
    Shot("restart_question");
    app.PressKey(Key::Escape);
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("cancel") && app.IsShown("BtnRestart"); }, 3.0));
    app.RunSeconds(0.5);
    app.PressKey(Key::Escape);
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("BtnRestart"); }, 3.0));
    EXPECT_EQ(Command(), under) << "no restart and no line passed";
    Settle();
    EXPECT_TRUE(KeyMovesTheStory(Key::Space)) << "the story hears the keys again";

    // Past the choice and a few more lines, the story log opens at its newest line, hears no Space, and Escape closes
    // it.
    SpaceToTheChoice();
    app.Click("AnswerText");
    for (int line = 0; line < 6; ++line) {
        EXPECT_TRUE(KeyMovesTheStory(Key::Space)) << line;
    }
    Settle();
    app.Click("BtnOnStory");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnClose"); }));
    Shot("story_log");
    ASSERT_EQ(FindComponents<ui::ModalScrolledText>().size(), 1u);
    const Handle<ui::ModalScrolledText> log = FindComponents<ui::ModalScrolledText>().front();
    const Handle<ScrollRect> scroll = Child<ScrollRect>(log->Owner(), ui::ModalScrolledText::SCROLL_VIEW);
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->content->Size().y, scroll->viewport->Size().y) << "the log is longer than its view";
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.01f) << "and shows its end";
    const int reading = Command();
    app.PressKey(Key::Space);
    app.RunSeconds(1.0);
    EXPECT_EQ(Command(), reading);
    app.PressKey(Key::Escape);
    EXPECT_TRUE(app.RunUntil([&] { return !app.IsShown("BtnClose"); }, 3.0));
}

TEST_P(DesktopControls, TheVideoUnlockTheReviewAndTheStoreShowWhatTheyDo) {
    // The prologue's choice sells nothing, so there is nothing for a video to unlock; Space picks nothing.
    SpaceToTheChoice();
    Shot("choice_free");
    EXPECT_FALSE(app.IsShown("BtnChoiceVideoBonus"));
    EXPECT_FALSE(app.IsShown("PremiumChoice"));
    const int choosing = Command();
    app.PressKey(Key::Space);
    app.RunSeconds(1.0);
    EXPECT_EQ(Command(), choosing);
    EXPECT_TRUE(app.IsShown("AnswerText"));

    // The review: Send is greyed out until a star is chosen.
    ui::GlobalSceneManager::ShowModal(ui::ModalName::MODAL_REVIEW());
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Send"); }));
    Shot("review_no_star");
    const Handle<Button> send = FindShownControl("Send")->GetComponent<Button>();
    EXPECT_FALSE(send->IsInteractable());
    const Pixel greyed = app.Screenshot(std::string(GetParam().name) + "review_no_star")
                             .At(static_cast<int>(ScreenCenterOf(send->Owner())->x),
                                 static_cast<int>(ScreenRectOf(send->Owner())->min.y) + 6);
    app.Click("Star4");
    EXPECT_TRUE(send->IsInteractable());
    Shot("review_star");
    const Pixel ready = app.Screenshot(std::string(GetParam().name) + "review_star")
                            .At(static_cast<int>(ScreenCenterOf(send->Owner())->x),
                                static_cast<int>(ScreenRectOf(send->Owner())->min.y) + 6);
    EXPECT_GT(ready.r, greyed.r + 30) << "the ruby of a usable button";
    app.PressKey(Key::Escape);
    EXPECT_TRUE(app.RunUntil([&] { return !app.IsShown("Send"); }, 3.0)) << "Escape is its Later";
    EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("AnswerText"); }, 3.0)) << "the choice is back";

    // Cancelled in the store's sheet, a purchase is no failure: the shop is simply there again.
    commerce::ModalShop::Show(true, true, "ruby");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnBuy"); }));
    app.RunSeconds(0.6);
    app.Click("BtnBuy");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("StoreCancel"); }));
    app.RunSeconds(0.3);
    app.PressKey(Key::Escape);
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("StoreCancel"); }, 3.0));
    app.RunSeconds(1.0);
    Shot("store_cancelled");
    EXPECT_FALSE(app.IsShown("ok")) << testing::PrintToString(app.Texts());
    EXPECT_TRUE(app.IsShown("BtnBuy"));
    EscapeUntilGone("BtnBuy");
    EXPECT_FALSE(app.IsShown("BtnBuy")) << "Escape closes the shop";

    // A menu that sells an option offers the video, and once it is watched the option is the player's.
    game = PlayEpisode(app, KEEPER);
    const int last = game->ActiveThread()->Commands().Count();
    game->ResumeGame(last);
    ASSERT_TRUE(app.RunUntil([&] { return Command() == last && Waiting(); }, 30.0));
    app.RunSeconds(1.0);
    app.PressKey(Key::Space);
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnOK"); }, 30.0)) << testing::PrintToString(app.Texts());
    app.RunSeconds(0.5);
    // The chapter's prize has OK alone, which Escape gives as Enter would.
    app.PressKey(Key::Escape);
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("BtnOK"); }, 3.0)) << "Escape answers the prize";
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnContinue"); }, 30.0));
    app.RunSeconds(0.5);
    app.Click("BtnContinue");
    ASSERT_TRUE(app.RunUntil([&] { return Waiting() || app.IsShown("m_okButton"); }, 60.0));
    if (app.IsShown("m_okButton")) {
        app.Click("m_okButton");
    }
    SpaceToTheChoice();
    ASSERT_TRUE(app.IsShown("PremiumChoice"));
    EXPECT_TRUE(app.IsShown("BtnChoiceVideoBonus"));
    Shot("choice_paid");
    app.Click("BtnManual");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Hint"); }));
    Shot("choice_video_help");
    app.Click("Hint");
    app.RunSeconds(0.3);
    EXPECT_FALSE(app.IsShown("Hint")) << "a press closes the help";
    app.Click("BtnChoiceVideoBonus");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("AdSkip"); }));
    app.RunSeconds(6.5);
    app.Click("AdClose");
    ASSERT_TRUE(app.RunUntil([&] { return app.Server().Requests("050021").size() == 1; }));
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("PremiumChoice") || app.IsShown("AdFrame"); }, 10.0));
    Settle();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("AnswerText"); }, 5.0));
    Shot("choice_unlocked");
    EXPECT_FALSE(app.IsShown("PremiumChoice")) << "the unlocked option shows as the player's own";
    EXPECT_FALSE(app.IsShown("BtnChoiceVideoBonus")) << "nothing is left to unlock";
}

INSTANTIATE_TEST_SUITE_P(Looks, DesktopControls,
                         testing::Values(Desk{0, "English", 1280, 720, "keys_wide_en_"},
                                         Desk{1, "日本語", 720, 1280, "keys_ja_"},
                                         Desk{1, "日本語", 1280, 720, "keys_wide_ja_"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name.pop_back();
                             return name;
                         });

}  // namespace
}  // namespace quillora::test
