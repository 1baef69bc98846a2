/*
 * Walks through the interface's screens in one language and window size at a time, saving a
 * screenshot of each and measuring its labels. The fixture prepares the texts, window, background
 * picture and a product for the paid choice; the test then moves from the text box to the choices
 * and on to the menus and settings. Capture does the checking, so a screen is covered only if it
 * is captured while open. Modals are closed between steps to keep one screen's labels out of the
 * next.
 */
#include "data/i18n/i18n_component.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "gameui/choice/question_ui.h"
#include "gameui/game_ui_test.h"
#include "gameui/legacy/game_setting_ui.h"
#include "gameui/legacy/modal_game_common_menu.h"
#include "gameui/menu/modal_game_common_menu_static.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/render/sprite.h"
#include "platform/scene/resources.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::test {
namespace {

// One combination to run. The language code and id are passed together to UseSampleTexts and must
// name the same language, as "en" with 1 and "ja" with 8 do.
struct Look {
    const char* language;
    int languageId;
    glm::ivec2 window;
    const char* speaker;
    const char* line;
    const char* script;
};

// GoogleTest finds this function through the namespace of Look and uses it to print the parameter,
// for example as "en 360x640". Moved to another namespace, it would no longer be picked up.
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.language << " " << look.window.x << "x" << look.window.y;
}

/// The story's interface over a room of the sample drama, in each shipped language at a phone's and a desktop's
/// shape: for the eye, and for a check that no label runs out of its box.
class GameLooks : public GameUiTest, public testing::WithParamInterface<Look> {
protected:
    GameLooks() {
        // The key matches the @if(open_the_letter) condition in both scripts, which ties the
        // second choice to this product and its price of 1200 rubies.
        auto letter = std::make_shared<data::LocalProductMasterData>();
        letter->ID = 7;
        letter->Key = "open_the_letter";
        letter->EpisodeId = EPISODE;
        letter->Rubies = 1200;
        data::MasterDataManager::Instance()->LocalProducts()[letter->ID] = letter;
        data::UserDataManager::Instance()->UserStatus().identifier = "ID 4821-0077";
        UseSampleTexts(GetParam().languageId, GetParam().language);
        Shared<Window>().Resize(GetParam().window.x, GetParam().window.y);
        // The stage stands in for the canvas scene, under the interface.
        const Handle<Object> tapArea = Manager().Owner().Find("Canvas/TapArea");
        Object& room = Object::Create("Room", tapArea);
        RectTransform& rect = room.AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size make the room fill the tap area, whatever
        // the window's shape.
        rect.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        rect.SetSizeDelta(Vec2(0.0f));
        Image& image = room.AddComponent<Image>();
        image.sprite = Resources::Load<const Sprite>("Sprites/Story/inn");
        image.preserveAspect = true;
        // The picture lies inside the tap area and must not catch the pointer, or taps meant for
        // the story would land on it.
        image.raycastTarget = false;
        RunFrames(3);
    }

    void Capture(const std::string& what) {
        // Gives opening movements time to end, so that the picture and the measurements show the
        // screen at rest.
        RunSeconds(0.8);
        const Look& look = GetParam();
        Screenshot(fmt::format("gameui_{}_{}_{}x{}", what, look.language, look.window.x, look.window.y));
        for (const Handle<Text>& text : FindComponents<Text>()) {
            const Handle<RectTransform> rect = text->Owner().GetComponent<RectTransform>();
            const Rect screen{Vec2(0.0f), Shared<Window>().Size()};
            // A label lies wholly on the screen only if cutting its rectangle to the screen leaves
            // the size unchanged. One 100 wide that sticks out by 10 is cut to 90 and fails.
            // Inactive labels are skipped.
            if (const std::optional<Rect> shown = ScreenRectOf(text->Owner()); shown && text->Owner().IsActive()) {
                EXPECT_EQ(shown->Intersection(screen).Size(), shown->Size())
                    << what << ": '" << text->GetText() << "' leaves the screen";
            }
            // Height is compared only for wrapping text in a box of real height. Text that shrinks
            // to fit, may overflow sideways or is empty cannot be judged this way.
            if (!text->resizeTextForBestFit && text->horizontalOverflow == Text::HorizontalOverflow::Wrap &&
                !text->GetText().empty() && rect->Size().y > 0.0f) {
                // One unit of slack absorbs rounding: in a box 40 high, text needing 41 passes and
                // text needing 42 fails.
                EXPECT_LE(text->PreferredHeight(), rect->Size().y + 1.0f)
                    << what << ": '" << text->GetText() << "' is cut off";
            }
        }
    }
};

TEST_P(GameLooks, NoLabelIsCutOff) {
    const Look& look = GetParam();
    Play(look.script);
    Manager().SetTextBoxHidden(false);
    Manager().SetUIHidden(false);
    // Sets the plate's text directly, because both scripts call the speaker Mio while the Japanese
    // runs should show the name in Japanese.
    Manager().ChangeSpeakerText(look.speaker);
    ClickControl("TapArea");
    Capture("text_box");

    ClickControl("TogOnAutoMode");
    // Pressed, and with automatic play on.
    SyntheticInput::PressPointer(*ScreenCenterOf(*FindShownControl("BtnOnStory")));
    RunFrames(3);
    Capture("hud_pressed");
    // Released in the corner and not over the button, so the press does not become a click that
    // opens something.
    SyntheticInput::ReleasePointer(Vec2(0.0f));
    RunFrames(2);
    // Switches automatic play off again, so that the taps below control how far the story moves.
    ClickControl("TogOnAutoMode");

    // Taps until the choice appears, as the number needed is not fixed. The limit of six keeps a
    // choice that never comes from looping forever, and the assertion below then reports it.
    for (int tap = 0; tap < 6 && !FindComponent<gameui::QuestionUI>(); ++tap) {
        ClickControl("TapArea");
        RunFrames(3);
    }
    ASSERT_TRUE(FindComponent<gameui::QuestionUI>());
    Capture("choices");
    ClickControl("BtnManual");
    Capture("choice_manual");
    // A press anywhere takes the explanation away.
    ClickAt(Vec2(6.0f));
    RunFrames(2);
    EXPECT_FALSE(FindShownControl("TAP_TO_CLOSE") || FindShownControl("Hint"));
    Manager().CloseAllModals();

    gameui::InGameSettingsModal::Show(gameui::InGameSettingsModal::SettingsType::GENERAL_SETTINGS);
    Capture("settings");
    Manager().CloseAllModals();

    gameui::ModalGameCommonMenuStatic::Show();
    Capture("menu");
    Manager().CloseAllModals();

    // The slot machine adds an icon with a badge and count to the older menu, so those labels are
    // measured as well.
    data::UserDataManager::Instance()->MiniGameStatus().Game = "slot";
    data::UserDataManager::Instance()->MiniGameStatus().Badge = true;
    gameui::ModalGameCommonMenu::Show();
    Capture("older_menu");
    ClickControl("userSettings");
    Capture("older_menu_profile");
    Manager().CloseAllModals();

    Manager().ShowModal<gameui::GameSettingUI>(GAME_SETTING_LIST);
    Capture("settings_list");
    Manager().CloseAllModals();
}

// The first line is long enough to wrap in a narrow window. The choice offers one free option and
// one tied to the fixture's product.
constexpr const char* ENGLISH_SCRIPT =
    R"((Mio)The lamp was still warm when I came back. Someone had sat here, by the fire, not long ago.
(Mio)What now?
choice
{
Wait by the fire
{
(Mio)I waited.
}
Read the letter on the table @if(open_the_letter)
{
(Mio)I read it.
}
}
)";

// Has the same structure as the English script, so the same sequence of taps reaches the choice in
// either language.
constexpr const char* JAPANESE_SCRIPT =
    R"((Mio)戻ってきたとき、ランプはまだ温かかった。ついさっきまで、誰かが暖炉のそばに座っていたのだ。
(Mio)どうしよう？
choice
{
暖炉のそばで待つ
{
(Mio)待った。
}
テーブルの手紙を読む @if(open_the_letter)
{
(Mio)読んだ。
}
}
)";

// Each entry runs the whole walk with a fixture of its own, so texts and window size are set anew
// every time.
INSTANTIATE_TEST_SUITE_P(Languages, GameLooks,
                         testing::Values(Look{"en", 1, {360, 640}, "Mio", "", ENGLISH_SCRIPT},
                                         Look{"en", 1, {1280, 720}, "Mio", "", ENGLISH_SCRIPT},
                                         // A phone taller than the drama.
                                         Look{"en", 1, {360, 780}, "Mio", "", ENGLISH_SCRIPT},
                                         Look{"ja", 8, {360, 640}, "ミオ", "", JAPANESE_SCRIPT},
                                         Look{"ja", 8, {1280, 720}, "ミオ", "", JAPANESE_SCRIPT}));

}  // namespace
}  // namespace quillora::test
