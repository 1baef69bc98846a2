/*
 * Exercises what is laid over the story: the loading window, fades and flashes, popups, the
 * character customization, the recommendations and a progress bar. The loading window and the fade
 * screen are the manager's own instances, while the others are opened or built by the tests.
 * Animated results are read after some running time, from the widgets' colours and texts or from
 * the pixels of a captured screen. A handle that turns false shows that its modal is gone.
 */
#include "canvas/stage/camera_manager.h"
#include "gameui/game_ui_test.h"
#include "gameui/legacy/modal_drama_recommend.h"
#include "gameui/legacy/popup_ui.h"
#include "gameui/screens/fade_screen_ui.h"
#include "gameui/screens/loading_ui.h"
#include "gameui/screens/progress_bar.h"
#include "platform/device/window.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

using Fade = gameui::FadeScreenUI;

TEST_F(GameUiTest, TheLoadingWindowShowsWholePercentAndMegabytes) {
    gameui::LoadingUI& loading = *Manager().Loading;
    loading.Open();
    // The middle case decides the rule: 0.999 is 99.9 percent and must show as "99%", so the text
    // is cut down, not rounded, and only a rate of 1 shows "100%". The bar itself keeps the exact
    // 0.999.
    const struct {
        float rate;
        const char* shown;
    } rates[] = {{0.0f, "0%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    for (const auto& rate : rates) {
        loading.Progress(rate.rate);
        EXPECT_EQ(loading.PercentText->GetText(), rate.shown);
        EXPECT_FLOAT_EQ(loading.ProgressBar->Value(), rate.rate);
    }
    // The amounts are divided by 1024: 1536 / 1024 = 1.5 and 10500 / 1024 = 10.2539, shown with at
    // most two decimals and no trailing zero.
    loading.DataProgress(1536, 10500);
    EXPECT_EQ(loading.DataSize->GetText(), "1.5MB / 10.25MB");
}

TEST_F(GameUiTest, AFadeOutStaysOpaqueAndAFadeInClearsTheScreen) {
    Fade& fade = *Manager().FadeScreen;
    EXPECT_FALSE(fade.fimage->Owner().IsActiveSelf());
    bool outDone = false;
    fade.Fade(
        Fade::FADE_TYPE::OUT, 0.5f, [&] { outDone = true; }, Fade::FADE_COLOR::BLACK);
    // The default ease: nearly dark by half time, the last of it slow.
    RunSeconds(0.25);
    EXPECT_GT(fade.fimage->color.a, 0.9f);
    EXPECT_LT(fade.fimage->color.a, 1.0f);
    // A fade in that replaces it starts from opaque, and the replaced fade's action never runs.
    bool inDone = false;
    fade.Fade(
        Fade::FADE_TYPE::IN, 0.5f, [&] { inDone = true; }, Fade::FADE_COLOR::WHITE);
    EXPECT_FLOAT_EQ(fade.fimage->color.a, 1.0f);
    // Red is 1 in white and 0 in black, so the new fade has brought its own colour along.
    EXPECT_FLOAT_EQ(fade.fimage->color.r, 1.0f);
    RunSeconds(0.7);
    EXPECT_TRUE(inDone);
    // By now 0.25 + 0.7 seconds have passed since the first fade began, more than its 0.5, so an
    // action that was merely late would have run.
    EXPECT_FALSE(outDone);
    EXPECT_FALSE(fade.fimage->Owner().IsActiveSelf());

    // The same fade as a routine that can be waited for. It ends by itself, but the image stays
    // active and opaque, since a finished fade out has to go on covering the screen.
    const RoutineHandle task = Manager().StartTask(fade.FadeTask(Fade::FADE_TYPE::OUT, 0.3f, Fade::FADE_COLOR::BLACK));
    RunSeconds(0.5);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_TRUE(fade.fimage->Owner().IsActiveSelf());
    EXPECT_FLOAT_EQ(fade.fimage->color.a, 1.0f);
}

TEST_F(GameUiTest, AFlashGoesToItsColourAndBackInAboutASecondAndAThird) {
    Fade& fade = *Manager().FadeScreen;
    bool done = false;
    fade.Flash(Vec3(1.0f, 0.0f, 0.0f), [&] { done = true; });
    RunSeconds(0.15);
    // The tolerance leaves room for a flash that is still rising or already falling at this
    // moment.
    EXPECT_NEAR(fade.fimage->color.a, 1.0f, 0.15f);
    EXPECT_FLOAT_EQ(fade.fimage->color.g, 0.0f);
    // At 0.45 seconds in all the flash is over: its action has run and its image is inactive
    // again.
    RunSeconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(fade.fimage->Owner().IsActiveSelf());
}

TEST_F(GameUiTest, InAWideWindowAFlashKeepsToTheStageOffTheSideBars) {
    // A stage of the sample's shape in a window twice as wide: it fills x 90 to 270.
    Shared<Window>().Resize(360, 320);
    // At a height of 320 the stage is 320 * 720 / 1280 = 180 wide, which leaves a bar of (360 -
    // 180) / 2 = 90 on each side.
    canvas::CameraManager::FrameStage(Vec2(720.0f, 1280.0f));
    Fade& fade = *Manager().FadeScreen;
    fade.Flash(Vec3(1.0f), {});
    RunSeconds(0.15);
    const Bitmap flash = Screenshot("flash_wide_window");
    // The outer two points lie two pixels inside the stage's edges at 90 and 270. The points 88
    // and 272 in the next loop lie two pixels outside them, so even a slightly misplaced flash is
    // caught.
    for (const int x : {92, 180, 268}) {
        EXPECT_THAT(flash.At(x, 160), IsColor("#FFFFFF", 50)) << "the stage flashes at " << x;
    }
    for (const int x : {2, 60, 88, 272, 300, 357}) {
        EXPECT_THAT(flash.At(x, 160), IsColor("#000000")) << "the bar stays dark at " << x;
    }

    // The window takes another shape during a fade; the colour follows the stage.
    fade.Fade(Fade::FADE_TYPE::OUT, 0.1f, {}, Fade::FADE_COLOR::WHITE);
    // The stage stays 180 wide and now spans x 230 to 410. Point 320 is its middle, while 100 is
    // on the left bar but was inside the old stage, so a colour left at the old place would show
    // there.
    Shared<Window>().Resize(640, 320);
    RunSeconds(0.2);
    const Bitmap wider = CaptureScreen();
    EXPECT_THAT(wider.At(320, 160), IsColor("#FFFFFF"));
    EXPECT_THAT(wider.At(100, 160), IsColor("#000000"));
}

TEST_F(GameUiTest, APopupClosedByNeitherButtonRunsOnlyItsCancel) {
    const struct {
        void (*close)(gameui::PopupUI&);
        const char* ran;
    } closings[] = {{[](gameui::PopupUI& popup) { popup.HideImmediately(); }, "cancel"},
                    {[](gameui::PopupUI& popup) { popup.OnOk(); }, "ok"},
                    {[](gameui::PopupUI& popup) { popup.OnCancel(); }, "cancel"},
                    {[](gameui::PopupUI&) {
                         RunSeconds(0.5);
                         Screenshot("gameui_popup");
                         ClickControl("ok");
                         RunSeconds(0.5);
                     },
                     "ok"}};
    for (const auto& closing : closings) {
        const Handle<gameui::PopupUI> popup =
            Manager().ShowModal<gameui::PopupUI>(ui::GAME_COMPONENT::POPUP_UI(), {{"message", "Sure?"}});
        ASSERT_TRUE(popup);
        // Both actions append to one string, so an action that runs twice ("okok") and a popup
        // that runs both ("okcancel") fail the comparison as surely as the wrong action does.
        std::string ran;
        popup->ConfigureMessage([&] { ran += "ok"; }, [&] { ran += "cancel"; });
        EXPECT_EQ(popup->m_message->GetText(), "Sure?");
        closing.close(*popup);
        RunSeconds(0.5);
        EXPECT_FALSE(popup);
        EXPECT_EQ(ran, closing.ran);
    }
}

TEST_F(GameUiTest, TheCharacterCustomizationOpensFromItsTemplateAndClosesAgain) {
    const Handle<gameui::CharacterCustomizationUI> modal =
        Manager().OpenCharacterCustomization("Mio").As<gameui::CharacterCustomizationUI>();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->Data().Text("name"), "Mio");
    EXPECT_TRUE(modal->scroll && modal->BaseButton && modal->CharacterContainer);
    EXPECT_EQ(modal->Order, 1);
    RunSeconds(0.5);
    Screenshot("gameui_character_customization");
    ClickControl("BtnClose");
    RunSeconds(0.5);
    EXPECT_FALSE(modal);
}

TEST_F(GameUiTest, TheRecommendationsOpenEmptyAndTheBackdropClosesThem) {
    const Handle<gameui::ModalDramaRecommend> list = gameui::ModalDramaRecommend::Show();
    ASSERT_TRUE(list);
    list->Load({});
    RunSeconds(0.5);
    // The content holds 4 children even with no rows loaded, so the single text row loaded below
    // brings it to 5.
    EXPECT_EQ(list->RowsContent->ChildCount(), 4);
    EXPECT_FALSE(FindShownControl("RowText"));
    list->Load({{gameui::ModalDramaRecommend::RowType::TEXT, {{"Night Signal", "", ""}}}});
    RunFrames(2);
    EXPECT_EQ(list->RowsContent->ChildCount(), 5);
    // The backdrop shows around the panel.
    ClickAt(Vec2(6.0f, 6.0f));
    RunSeconds(0.5);
    EXPECT_FALSE(list);
}

TEST_F(GameUiTest, AProgressBarFillsToItsValue) {
    Object& bar = Object::Create("Bar", Manager().UIWrap);
    gameui::ProgressBar& progress = bar.AddComponent<gameui::ProgressBar>();
    // The bar is built by hand here, so the parts it writes to are assigned before its first frame
    // runs.
    progress.FillBar = Object::Create("Fill", bar).AddComponent<Image>();
    progress.label = Object::Create("Label", bar).AddComponent<Text>();
    // Only the field is set; the frame that follows must turn 0.455 into the label "45.5%" and
    // into the fill's x scale.
    progress.value = 0.455f;
    RunFrames();
    EXPECT_EQ(progress.label->GetText(), "45.5%");
    EXPECT_FLOAT_EQ(progress.FillBar->Owner().LocalScale().x, 0.455f);
}

}  // namespace
}  // namespace quillora::test
