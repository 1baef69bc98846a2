/*
 * Shows one board of widgets in three languages at two window sizes and works its controls by
 * synthetic input. The language table supplies the texts, Show builds and fills a board, and the
 * one test takes it through cut-off text, buttons, toggles, slider, drop-down, input field and
 * scrolling log. The steps share a board, so each one starts from what the last left behind. Every
 * board is destroyed before the next is made.
 */
#include <gmock/gmock.h>

#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/scene/template.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "support/controls.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

struct Language {
    const char* name;
    const char* title;
    const char* body;
    // Matched purely by position with the paths in Show, so both lists must keep the same length
    // and order.
    std::vector<const char*> labels;  // primary, secondary, disabled, first, second, alone, placeholder
    std::vector<std::string> options;
    const char* typed;
};

// The names become part of the screenshot names, so they have to differ from each other. Each
// entry needs three options, because the test expects three items in the opened list and picks the
// last.
const Language LANGUAGES[] = {
    {"english",
     "The lamp was still warm",
     "Someone had left only a moment ago. The door stood open, and rain blew in across the floorboards.",
     {"Continue", "Back", "Locked", "Sound", "Music", "Large text", "Your name"},
     {"English", "Русский", "日本語"},
     "Mira"},
    {"russian",
     "Лампа ещё не остыла",
     "Кто-то ушёл лишь мгновение назад. Дверь стояла открытой, и дождь заносило на половицы.",
     {"Дальше", "Назад", "Закрыто", "Звук", "Музыка", "Крупный текст", "Ваше имя"},
     {"English", "Русский", "日本語"},
     "Мира"},
    {"japanese",
     "ランプはまだ温かかった",
     "誰かがほんの少し前に出ていったばかりだった。扉は開いたままで、雨が床板に吹き込んでいた。",
     {"続ける", "戻る", "ロック中", "効果音", "音楽", "大きな文字", "あなたの名前"},
     {"English", "Русский", "日本語"},
     "ミラ"},
};

class ThemeBoard : public RuntimeTest {
protected:
    // Makes a new board at each call and leaves it to the caller to destroy. The paths used here
    // must exist in the prefab with the expected component, since each is dereferenced at once.
    Handle<Object> Show(const Language& language) {
        const Handle<Object> board = Instantiate("Prefabs/ThemeBoard");
        const auto set = [&](const char* path, const char* text) {
            board->Find(path)->GetComponent<Text>()->SetText(text);
        };
        set("Sheet/Title", language.title);
        set("Sheet/Body", language.body);
        const char* const labelled[] = {"Sheet/Buttons/Primary/Label",  "Sheet/Buttons/Secondary/Label",
                                        "Sheet/Buttons/Disabled/Label", "Sheet/Options/First/Label",
                                        "Sheet/Options/Second/Label",   "Sheet/Alone/Label",
                                        "Sheet/Name/Placeholder"};
        for (size_t i = 0; i < std::size(labelled); ++i) {
            set(labelled[i], language.labels[i]);
        }
        // Adds to what the prefab has. The test later counts exactly three items, so the prefab's
        // own drop-down must have none.
        board->Find("Sheet/Language")->GetComponent<Dropdown>()->AddOptions(language.options);
        const Handle<Object> content = board->Find("Sheet/Log/Viewport/Content");
        // The rows together have to be taller than the viewport, or the wheel would have nothing
        // to scroll at the end of the test.
        for (int line = 1; line <= 12; ++line) {
            Object& row = Object::Create(fmt::format("Line{}", line), content);
            row.AddComponent<RectTransform>();
            Text& text = row.AddComponent<Text>();
            text.fontSize = 24;
            text.color = Color::FromBytes(0xC9, 0xBF, 0xA9);
            // The first row in English reads "1 The lamp was still warm".
            text.SetText(fmt::format("{} {}", line, language.title));
        }
        // Lets the new texts and rows be laid out before anyone reads positions or takes a
        // picture.
        RunFrames(2);
        return board;
    }

    template <class T>
    static Handle<T> Control(const Handle<Object>& board, const char* path) {
        return board->Find(path)->GetComponent<T>();
    }
};

TEST_F(ThemeBoard, EveryControlIsDrawnInTheThemeInThreeLanguagesAtTwoSizesAndWorksByRealEvents) {
    // Both sizes have the same 9:16 shape, the second at three quarters of the first, so the
    // layout is tried at two scales and not at two proportions.
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(540, 960)}) {
        Shared<Window>().Resize(size.x, size.y);
        for (const Language& language : LANGUAGES) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", language.name, size.x, size.y));
            const Handle<Object> board = Show(language);
            Screenshot(fmt::format("theme_board_{}_{}", language.name, size.x));
            for (const Handle<Text>& text : board->GetComponentsInChildren<Text>()) {
                // A text that has not been drawn has no layout to ask, so it is passed over.
                if (text->DrawnLayout()) {
                    EXPECT_FALSE(text->DrawnLayout()->IsTruncated()) << text->Owner().Name();
                }
            }

            int clicks = 0;
            Control<Button>(board, "Sheet/Buttons/Primary")->onClick.Connect(*board, [&] { ++clicks; });
            // Adds 100 rather than 1 so that the total shows which button was at fault: 101 would
            // mean that the disabled one answered, 2 that the primary one did so twice.
            Control<Button>(board, "Sheet/Buttons/Disabled")->onClick.Connect(*board, [&] { clicks += 100; });
            ClickControl("Primary");
            ClickControl("Disabled");
            EXPECT_EQ(clicks, 1) << "the disabled button takes no click";

            ClickControl("Second");
            EXPECT_TRUE(Control<Toggle>(board, "Sheet/Options/Second")->IsOn());
            EXPECT_FALSE(Control<Toggle>(board, "Sheet/Options/First")->IsOn()) << "one of the group at a time";
            ClickControl("Alone");
            EXPECT_TRUE(Control<Toggle>(board, "Sheet/Alone")->IsOn());

            // A press at three quarters of the track sets the slider there.
            const Rect track = *ScreenRectOf(*board->Find("Sheet/Volume/Slider/Track"));
            // With a track from 100 to 300 this presses at 100 + 200 * 0.75 = 250.
            ClickAt({track.min.x + track.Size().x * 0.75f, track.Center().y});
            EXPECT_NEAR(Control<Slider>(board, "Sheet/Volume/Slider")->Value(), 0.75f, 0.03f);

            ClickControl("Language");
            // Gives the list time to open before it is looked up and pictured.
            RunSeconds(0.3);
            const Handle<Object> list = FindShownControl("Dropdown List");
            ASSERT_TRUE(list) << "the drop-down opens its list";
            Screenshot(fmt::format("theme_board_{}_{}_list", language.name, size.x));
            const std::vector<Handle<Toggle>> items = list->GetComponentsInChildren<Toggle>();
            // Each item carries one toggle, so this counts the options. It has to stop the test on
            // failure, because the third item is indexed next.
            ASSERT_EQ(items.size(), 3u);
            ClickAt(*ScreenCenterOf(items[2]->Owner()));
            RunSeconds(0.3);
            // Values count from zero, so the third option is 2.
            EXPECT_EQ(Control<Dropdown>(board, "Sheet/Language")->Value(), 2);
            EXPECT_FALSE(FindShownControl("Dropdown List")) << "picking an option closes the list";

            ClickControl("Name");
            Type(language.typed);
            // Removes the last character typed: "Mira" becomes "Mir", and then "Mir!". Only the
            // ending is checked, so the comparison is the same for every language.
            PressKeyOnce(Key::Backspace);
            Type("!");
            EXPECT_THAT(Control<InputField>(board, "Sheet/Name")->Value(), testing::EndsWith("!"));

            const Handle<ScrollRect> log = Control<ScrollRect>(board, "Sheet/Log");
            EXPECT_FLOAT_EQ(log->NormalizedPosition().y, 1.0f) << "a list starts at its top";
            // The pointer has to be over the log first, since a wheel turn goes to what lies under
            // it.
            SyntheticInput::MovePointer(*ScreenCenterOf(log->Owner()));
            // A negative turn scrolls down, which lowers the normalized position from 1 at the top
            // towards 0 at the bottom.
            SyntheticInput::TurnWheel({0.0f, -3.0f});
            RunSeconds(0.5);
            EXPECT_LT(log->NormalizedPosition().y, 1.0f) << "the wheel scrolls the log";
            Screenshot(fmt::format("theme_board_{}_{}_worked", language.name, size.x));
            // Controls are found by name, so a board that lingered would offer a second "Primary"
            // to the next round. Destroying it at once rules that out.
            DestroyImmediate(board);
        }
    }
}

}  // namespace
}  // namespace quillora::test
