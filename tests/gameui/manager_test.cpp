#include "content/resources/resources_provider.h"
#include "gameui/game_ui_test.h"
#include "gameui/hud/game_ui.h"
#include "platform/device/synthetic_input.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_input.h"
#include "ui/dialogs/modal_message.h"
#include "ui/dialogs/modal_scrolled_text.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

bool TextBoxShown() {
    return gameui::GameUIManager::Instance()->GameText->Owner().IsActiveSelf();
}

bool HudShown() {
    return gameui::GameUIManager::Instance()->GameUIRef->Owner().IsActiveSelf();
}

TEST_F(GameUiTest, TheRuleAppliedLastDecidesWhatShows) {
    // A fresh story scene hides both until the script shows the box.
    EXPECT_FALSE(TextBoxShown());
    EXPECT_FALSE(HudShown());

    Manager().SetTextBoxHidden(false);
    EXPECT_TRUE(TextBoxShown());
    EXPECT_TRUE(HudShown());
    Manager().SetPaused(true);
    EXPECT_FALSE(TextBoxShown());
    EXPECT_FALSE(HudShown());
    Manager().SetPaused(false);
    EXPECT_TRUE(TextBoxShown());

    Manager().SetUIHidden(true);
    EXPECT_FALSE(TextBoxShown());
    EXPECT_FALSE(HudShown());
    // The box counts as open still, so only the HUD comes back; showing the interface brings both.
    Manager().SetTextBoxHidden(false);
    EXPECT_FALSE(TextBoxShown());
    EXPECT_TRUE(HudShown());
    Manager().SetUIHidden(false);
    EXPECT_TRUE(TextBoxShown());
    EXPECT_TRUE(Manager().FirstVisibleSetup());

    // The requests outlive the parts they drive, and every part is loaded anew, in the same frame too.
    Manager().Clear();
    Manager().LoadComponents();
    EXPECT_TRUE(TextBoxShown());
    EXPECT_TRUE(HudShown());
    RunFrames();
    EXPECT_TRUE(Manager().DebugOverlay);
}

TEST_F(GameUiTest, DialogsStackByOrderAndTheTopOneComesBack) {
    const auto open = [](bool hideOthers) {
        return Manager().ShowModal(ui::ModalName::MODAL_SCROLLED_TEXT(), {}, {}, hideOthers);
    };
    const Handle<ui::KSUIBase> first = open(false);
    const Handle<ui::KSUIBase> second = open(false);
    const Handle<ui::KSUIBase> third = open(false);
    EXPECT_EQ(first->Order, 1);
    EXPECT_EQ(third->Order, 3);
    second->HideImmediately();
    RunFrames();
    EXPECT_EQ(open(false)->Order, 4);

    // A message hides the others whatever it is asked; when it ends, only the top one comes back.
    Manager().ShowMessageModal("Saved.", "", {}, {}, false);
    RunFrames();
    EXPECT_FALSE(first->Owner().IsActiveSelf());
    EXPECT_FALSE(third->Owner().IsActiveSelf());
    ClickControl("ok");
    RunSeconds(0.5);
    EXPECT_FALSE(first->Owner().IsActiveSelf());
    EXPECT_FALSE(third->Owner().IsActiveSelf());
    EXPECT_TRUE(FindShownControl("BtnClose"));

    // The story takes no taps while a dialog is open, and again once none is.
    EXPECT_FALSE(Manager().Owner().Find("Canvas")->GetComponent<CanvasGroup>()->blocksRaycasts);
    Manager().CloseAllModals();
    RunFrames();
    EXPECT_TRUE(Manager().Owner().Find("Canvas")->GetComponent<CanvasGroup>()->blocksRaycasts);
}

TEST_F(GameUiTest, AnUnknownOrderResumesTheTopDialogAndItsOverlay) {
    const Handle<ui::KSUIBase> log = Manager().ShowModal(ui::ModalName::MODAL_SCROLLED_TEXT());
    log->Owner().SetActive(false);
    Manager().HideModal(42);
    EXPECT_TRUE(log->Owner().IsActiveSelf());
    const Handle<Object> uiCamera = FindObject("UICamera");
    EXPECT_TRUE(uiCamera->GetComponent<ScreenOverlay>()->IsEnabled());
    EXPECT_TRUE(uiCamera->GetComponent<BlurEffect>()->IsEnabled());
}

TEST_F(GameUiTest, ANameDialogOpensAgainAfterTheInterfaceIsCleared) {
    Manager().StartTask(Manager().OpenInputNickName(false));
    RunFrames(2);
    ASSERT_TRUE(Manager().waitForName);
    ASSERT_TRUE(FindShownControl("m_inputField"));
    // A second request while one is open ends after a frame, with no second dialog.
    const RoutineHandle second = Manager().StartTask(Manager().OpenInputNickName(false));
    RunFrames(2);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(FindComponents<ui::ModalInput>().size(), 1u);

    Manager().Clear();
    Manager().LoadComponents();
    RunFrames(2);
    EXPECT_FALSE(Manager().waitForName);
    Manager().StartTask(Manager().OpenInputNickName(false));
    RunFrames(2);
    EXPECT_TRUE(FindShownControl("m_inputField"));
}

/// The drama's table of the names that name plates show.
class Nicknames : public content::ResourcesProvider {
public:
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override {
        if (name != "canvas") {
            return std::nullopt;
        }
        return ToBytes(R"(<canvas><character name="Rowan" nickname="ローワン"/></canvas>)");
    }
};

TEST_F(GameUiTest, TheStoryLogShowsEachLineOnceInOneFormThenTheLineOnScreen) {
    content::ResourcesProvider::SetProvider(std::make_shared<Nicknames>());
    struct Language {
        int id;
        const char* iso;
        const char* separator;
    };
    for (const Language& language : {Language{1, "en", ": "}, Language{8, "ja", "："}}) {
        UseSampleTexts(language.id, language.iso);
        Play("(Mio)Hello.\n(Rowan)Hi.\n()Bye, said nobody.\n(Mio)Later.");
        // Every resume appends the ids of the lines again.
        Game().LoadedSaveData->HistoryTextIDs->assign({1, 2, 1, 3});
        Manager().ChangeSpeakerText("Mio");
        Manager().ChangeText("Where is everyone", true);
        RunFrames(3);
        const std::string partial = TextBox().DisplayedText();
        Manager().ShowStoryLog();
        RunFrames();
        const Handle<ScrollRect> scroll = FindComponent<ScrollRect>();
        ASSERT_TRUE(scroll);
        const std::string sep = language.separator;
        EXPECT_EQ(scroll->content->Owner().GetComponent<Text>()->GetText(),
                  "Mio" + sep + "Hello.\n\nローワン" + sep + "Hi.\n\nBye, said nobody.\n\nMio" + sep + partial)
            << "speakers go by the names on their plates, the line on screen too, and one blank line parts them";
        Destroy(FindComponent<ui::ModalScrolledText>()->Owner());
        RunFrames();
    }
    // Under a choice the line on screen has been read already: it stands once.
    Game().LoadedSaveData->HistoryTextIDs->assign({1});
    Manager().ChangeText("Hello.", false);
    Manager().ShowStoryLog();
    RunFrames();
    EXPECT_EQ(FindComponent<ScrollRect>()->content->Owner().GetComponent<Text>()->GetText(), "Mio：Hello.");
}

TEST_F(GameUiTest, ALongStoryLogIsClippedToItsViewAndScrolls) {
    std::string script;
    for (int i = 0; i < 60; ++i) {
        script += fmt::format("(Mio)Line {} of the evening, read long ago.\n", i);
    }
    Play(script);
    for (int id = 1; id <= 60; ++id) {
        Game().LoadedSaveData->HistoryTextIDs->push_back(id);
    }
    Manager().ShowStoryLog();
    RunSeconds(0.5);
    const Handle<ScrollRect> scroll = FindComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    const Handle<Object> viewport = scroll->viewport->Owner();
    const Handle<Object> content = scroll->content->Owner();
    const Rect view = *ScreenRectOf(*viewport);
    EXPECT_GT(ScreenRectOf(*content)->Size().y, view.Size().y * 2);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.01f) << "it opens at the newest line";
    Screenshot("gameui_story_log_newest");

    // The wheel turned away from the player goes back to the older lines.
    const float before = content->GetComponent<RectTransform>()->AnchoredPosition().y;
    SyntheticInput::MovePointer(view.Center());
    RunFrames();
    SyntheticInput::TurnWheel(Vec2(0.0f, 6.0f));
    RunSeconds(0.5);
    EXPECT_LT(content->GetComponent<RectTransform>()->AnchoredPosition().y, before - 100.0f);

    // Just above and below the view, where the text runs on, only the panel shows.
    const Bitmap shot = Screenshot("gameui_story_log_scrolled");
    int bright = 0;
    for (int x = static_cast<int>(view.min.x) + 4; x < static_cast<int>(view.max.x) - 4; ++x) {
        for (const int y : {static_cast<int>(view.max.y) + 2, static_cast<int>(view.min.y) - 3}) {
            bright += shot.At(x, y).r > 150 ? 1 : 0;
        }
    }
    EXPECT_EQ(bright, 0);
}

}  // namespace
}  // namespace quillora::test
