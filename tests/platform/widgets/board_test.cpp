/*
 * Builds a whole board of widgets from one XML template and checks both its layout and the pixels
 * it paints. The fixture registers the template as a resource, a helper instantiates it and writes
 * one language's strings into its text widgets, and the first test repeats that for three
 * languages at two window sizes. Frames have to run between filling a board and measuring it, and
 * each board is destroyed before the next is shown. The second test feeds in small broken
 * templates and expects an error that points at the faulty line.
 */
#include "platform/scene/template.h"
#include "platform/widgets/button.h"
#include "platform/widgets/layout_group.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

/// Every primitive on one board, placed by a template: what a designer looks at.
constexpr std::string_view BOARD = R"(<Object name="Board">
  <Canvas/>
  <CanvasScaler mode="ScaleWithScreenSize" referenceResolution="360 640" matchWidthOrHeight="0"/>
  <Widget name="Background" anchorMin="0" anchorMax="1" sizeDelta="0"><Image color="#131A2B"/></Widget>
  <Widget name="Column" anchorMin="0" anchorMax="1" sizeDelta="0">
    <VerticalLayoutGroup padding="28 24" spacing="16" childForceExpandHeight="false"/>
    <Widget name="Title"><Text fontSize="30" fontStyle="Bold" color="#F3EBD8"/></Widget>
    <Widget name="Body"><Text fontSize="18" color="#F3EBD8 0.8" lineSpacing="1.1"/></Widget>
    <Widget name="Buttons">
      <LayoutElement preferredHeight="52" flexibleHeight="0"/>
      <HorizontalLayoutGroup spacing="12"/>
      <Widget name="Primary">
        <Image sprite="Widgets/Panel" type="Sliced" color="#B3203F"/><Button/>
        <Widget name="Label" anchorMin="0" anchorMax="1" sizeDelta="0">
          <Text fontSize="20" fontStyle="Bold" alignment="MiddleCenter" color="#F3EBD8"/>
        </Widget>
      </Widget>
      <Widget name="Disabled">
        <Image sprite="Widgets/Panel" type="Sliced" color="#B3203F"/><Button interactable="false"/>
        <Widget name="Label" anchorMin="0" anchorMax="1" sizeDelta="0">
          <Text fontSize="20" alignment="MiddleCenter" color="#F3EBD8 0.6"/>
        </Widget>
      </Widget>
    </Widget>
    <Widget name="Options">
      <LayoutElement preferredHeight="36" flexibleHeight="0"/>
      <HorizontalLayoutGroup spacing="18" childForceExpandWidth="false" childControlWidth="false"/>
      <ToggleGroup/>
      <Widget name="First" sizeDelta="140 36">
        <Toggle group="Options" isOn="true"/>
        <Widget name="Background" anchorMin="0 0.5" anchorMax="0 0.5" pivot="0 0.5" sizeDelta="30">
          <Image sprite="Widgets/Panel" type="Sliced" pixelsPerUnitMultiplier="2" color="#2B3650"/>
          <Widget name="Checkmark" anchorMin="0" anchorMax="1" sizeDelta="-6"><Image sprite="Widgets/Check" color="#E8B04A"/></Widget>
        </Widget>
        <Widget name="Label" anchorMin="0" anchorMax="1" offsetMin="40 0" offsetMax="0 0"><Text fontSize="18" alignment="MiddleLeft" color="#F3EBD8"/></Widget>
      </Widget>
      <Widget name="Second" sizeDelta="140 36">
        <Toggle group="Options"/>
        <Widget name="Background" anchorMin="0 0.5" anchorMax="0 0.5" pivot="0 0.5" sizeDelta="30">
          <Image sprite="Widgets/Panel" type="Sliced" pixelsPerUnitMultiplier="2" color="#2B3650"/>
          <Widget name="Checkmark" anchorMin="0" anchorMax="1" sizeDelta="-6"><Image sprite="Widgets/Check" color="#E8B04A"/></Widget>
        </Widget>
        <Widget name="Label" anchorMin="0" anchorMax="1" offsetMin="40 0" offsetMax="0 0"><Text fontSize="18" alignment="MiddleLeft" color="#F3EBD8"/></Widget>
      </Widget>
    </Widget>
    <Widget name="Pictures">
      <LayoutElement preferredHeight="80" flexibleHeight="0"/>
      <HorizontalLayoutGroup spacing="20" childForceExpandWidth="false" childControlWidth="false" childControlHeight="false" childAlignment="MiddleLeft"/>
      <Widget name="Portrait" sizeDelta="80">
        <Image sprite="Widgets/Circle"/><Mask showMaskGraphic="false"/>
        <Widget name="Sky" anchorMin="0" anchorMax="1" sizeDelta="0"><Image color="#3C5A8C"/></Widget>
        <Widget name="Ground" anchorMin="0" anchorMax="1 0.4" sizeDelta="0"><Image color="#B3203F"/></Widget>
      </Widget>
      <Widget name="Timer" sizeDelta="80">
        <Image sprite="Widgets/Circle" color="#2B3650"/>
        <Widget name="Fill" anchorMin="0" anchorMax="1" sizeDelta="-12">
          <Image sprite="Widgets/Circle" type="Filled" fillMethod="Radial360" fillOrigin="2" fillAmount="0.7" color="#E8B04A"/>
        </Widget>
      </Widget>
      <Widget name="Bar" sizeDelta="100 18">
        <Image sprite="Widgets/Panel" type="Sliced" pixelsPerUnitMultiplier="3" color="#2B3650"/>
        <Widget name="Fill" anchorMin="0" anchorMax="0.45 1" sizeDelta="0">
          <Image sprite="Widgets/Panel" type="Sliced" pixelsPerUnitMultiplier="3" color="#E8B04A"/>
        </Widget>
      </Widget>
    </Widget>
    <Widget name="Fitted"><LayoutElement preferredHeight="40" flexibleHeight="0"/><Text fontSize="40" resizeTextForBestFit="true" resizeTextMinSize="8" resizeTextMaxSize="40" color="#F3EBD8"/></Widget>
  </Widget>
</Object>)";

// Rows of this type are filled by position in the test below, so reordering the fields means
// reordering each row as well. As all of them are plain strings, the compiler would not notice a
// swap.
struct Language {
    // Not shown on the board: it goes into the screenshot's name and the failure messages, so
    // "english" at a width of 360 gives widgets_english_360.
    const char* name;
    const char* title;
    // Has to be long enough to wrap inside the column, since the test expects more than one line
    // in each language.
    const char* body;
    // Goes on both buttons, so the enabled and the disabled one differ in look but not in wording.
    const char* ok;
    const char* first;
    const char* second;
    // Has to be too long for its box at font size 40, because the test expects it to be drawn
    // smaller than that.
    const char* fitted;
};

class BoardTest : public RuntimeTest {
protected:
    BoardTest() {
        // Registered with its extension here, but instantiated without it, as Prefabs/WidgetBoard.
        AddResource("Prefabs/WidgetBoard.xml", BOARD);
        // The fixtures keep only the rendered picture of the panel; its size and border are read from its source.
        AddResource("Widgets/Panel.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" data-border="16"/>)");
    }

    // Returns a board whose strings are set but for which no frame has run yet: the caller runs
    // frames before reading drawn layouts or pixels, and destroys the board when done.
    static Handle<Object> Show(const Language& language) {
        const Handle<Object> board = Instantiate("Prefabs/WidgetBoard");
        // Paths start below the board's root and must follow the widget names in BOARD. Several
        // widgets are called Label, so the full path is what tells them apart.
        const auto set = [&](const char* path, const char* text) {
            board->Find(path)->GetComponent<Text>()->SetText(text);
        };
        set("Column/Title", language.title);
        set("Column/Body", language.body);
        set("Column/Buttons/Primary/Label", language.ok);
        set("Column/Buttons/Disabled/Label", language.ok);
        set("Column/Options/First/Label", language.first);
        set("Column/Options/Second/Label", language.second);
        set("Column/Fitted", language.fitted);
        return board;
    }
};

TEST_F(BoardTest, EveryPrimitiveIsDrawnInThreeLanguagesAtTwoSizes) {
    const Language languages[] = {
        {"english", "The lamp was still warm",
         "Someone had left only a moment ago. The door stood open, and rain blew in across the floorboards.",
         "Continue", "Sound", "Music", "A line that is far too long for its box shrinks"},
        {"russian", "Лампа ещё не остыла",
         "Кто-то ушёл лишь мгновение назад. Дверь стояла открытой, и дождь заносило на половицы.", "Дальше", "Звук",
         "Музыка", "Слишком длинная строка уменьшается до размера"},
        {"japanese", "ランプはまだ温かかった",
         "誰かがほんの少し前に出ていったばかりだった。扉は開いたままで、雨が床板に吹き込んでいた。", "続ける", "効果音",
         "音楽", "枠に収まらない長い行は小さくなって収まります"},
    };
    // Both windows have the shape of the 360 x 640 reference, so the layout in canvas units stays
    // the same and only the scale changes, from 360 / 360 = 1 to 540 / 360 = 1.5.
    for (const glm::ivec2 size : {glm::ivec2(360, 640), glm::ivec2(540, 960)}) {
        Shared<Window>().Resize(size.x, size.y);
        for (const Language& language : languages) {
            const Handle<Object> board = Show(language);
            // The strings were set after the board was built; the drawn layouts read below come
            // from these frames.
            RunFrames();
            const Bitmap screen = Screenshot(fmt::format("widgets_{}_{}", language.name, size.x));
            // Repeats the scaler's result for matchWidthOrHeight="0", where width alone decides.
            // Distances given in canvas units are multiplied by it to reach screen pixels.
            const float scale = static_cast<float>(size.x) / 360.0f;
            const auto text = [&](const char* path) { return board->Find(path)->GetComponent<Text>(); };
            // The body wraps inside the column, and nothing that is fitted is cut off.
            EXPECT_GT(text("Column/Body")->DrawnLayout()->LineCount(), 1) << language.name;
            EXPECT_FALSE(text("Column/Body")->DrawnLayout()->IsTruncated()) << language.name;
            EXPECT_FALSE(text("Column/Fitted")->DrawnLayout()->IsTruncated()) << language.name;
            // Best fit may choose from 8 to 40. A size below 40 shows that it did shrink the line,
            // and the check before this one that it shrank it far enough.
            EXPECT_LT(text("Column/Fitted")->DrawnFontSize(), 40.0f) << language.name;
            // The enabled button is drawn in its colour, the disabled one dimmed, and the radial timer leaves the
            // quarter before its top open.
            const auto at = [&](const char* path) {
                // Corners 0 and 2 are diagonally opposite, so their midpoint is the widget's
                // centre wherever its pivot lies.
                const Handle<RectTransform> rect = board->Find(path)->GetComponent<RectTransform>();
                const auto corners = rect->WorldCorners();
                const Vec2 centre = board->GetComponent<Canvas>()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
                return glm::ivec2(centre);
            };
            // The label is centred on the button, so the sample is taken 50 units to the right of
            // it, on plain background; at the larger window that is 75 pixels.
            const glm::ivec2 primary = at("Column/Buttons/Primary") + glm::ivec2(static_cast<int>(50 * scale), 0);
            const glm::ivec2 disabled = at("Column/Buttons/Disabled") + glm::ivec2(static_cast<int>(50 * scale), 0);
            EXPECT_THAT(screen.At(primary.x, primary.y), IsColor("#B3203F", 4)) << language.name;
            // The wide tolerance makes this check stricter, not looser: the disabled button has to
            // differ from the enabled colour by more than 30.
            EXPECT_THAT(screen.At(disabled.x, disabled.y), testing::Not(IsColor("#B3203F", 30))) << language.name;
            const glm::ivec2 timer = at("Column/Pictures/Timer");
            // The fill is 80 - 12 = 68 units across, a radius of 34, so samples 24 units out still
            // lie well inside it.
            const int reach = static_cast<int>(24 * scale);
            // Straight right of the centre is a quarter turn clockwise from the top, 0.25 of the
            // circle, which a fill of 0.7 covers.
            EXPECT_THAT(screen.At(timer.x + reach, timer.y), IsColor("#E8B04A", 4)) << "clockwise from the top";
            // Twelve units left and 24 up is about 27 degrees short of the top, or 0.93 of the
            // turn, past the 0.7 that is filled. It is some 27 units from the centre, within the
            // fill's radius, so the dark disc shows because the slice is open there.
            EXPECT_THAT(screen.At(timer.x - reach / 2, timer.y + reach), IsColor("#2B3650", 4))
                << "the last 30% is open";
            // The next language's board goes on the same screen, so this one must be gone before
            // that screenshot is taken.
            DestroyImmediate(board);
        }
    }
}

TEST_F(BoardTest, AMistakeInAWidgetTemplateNamesItsFileAndLine) {
    // Each entry breaks in its own way: an unknown type, an unknown alignment, a missing sprite, a
    // group name that matches nothing, and a pivot that is not a number. The loop variable is a
    // std::string so that it can be joined to the literals below with +.
    for (const std::string mistake :
         {R"(<Image type="Stretched"/>)", R"(<Text alignment="Somewhere"/>)", R"(<Image sprite="Widgets/Missing"/>)",
          R"(<Toggle group="Nobody"/>)", R"(<RectTransform pivot="left"/>)"}) {
        AddResource("Prefabs/Bad.xml", "<Widget name=\"Bad\"><Canvas/>\n<Widget>" + mistake + "</Widget></Widget>");
        Restart();
        // A faulty template yields an empty handle as well as the logged error, rather than a
        // partly built widget.
        EXPECT_FALSE(Instantiate("Prefabs/Bad")) << mistake;
        EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("Bad.xml:2")) << mistake;
    }
}

}  // namespace
}  // namespace quillora::test
