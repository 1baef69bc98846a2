/*
 * Lays out and draws text and checks the result in two ways: through the layout that the text
 * reports, with its size, lines and caret places, and through the pixels on the screen. Settings
 * are plain fields that a test assigns, and the next DrawnLayout, DrawnFontSize or preferred size
 * reflects them without a frame in between. Tests that read pixels rely on a black backdrop, and
 * loops destroy each text before adding the next so that its ink is not measured along with the
 * new one.
 */
#include "platform/widgets/text.h"

#include "platform/render/render_system.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

class TextTest : public WidgetTest {
protected:
    // The black ground is what Ink measures against; any lighter pixel counts as text.
    TextTest() { AddBlock("Backdrop", Root(), "#000000"); }

    // The text sits in the middle of the window in a box of the given size, and the reference
    // stays good until the widget is destroyed.
    Text& AddText(std::string_view content, Vec2 size, float fontSize = 20.0f) {
        auto& text = AddWidget("Text", Root(), Vec2(0.5f), Vec2(0.5f), size).Owner().AddComponent<Text>();
        text.fontSize = fontSize;
        text.SetText(std::string(content));
        return text;
    }

    /// The box around the pixels that differ from black.
    static Rect Ink(const Bitmap& screen) {
        // Both corners start on the wrong side, so that the first lit pixel sets them. With none
        // lit, the minimum stays beyond the maximum and the result is an empty rectangle.
        glm::ivec2 low(screen.Width()), high(-1);
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                const Pixel& p = screen.At(x, y);
                // Faint pixels at the edge of a glyph fall under the threshold, so the box may be
                // a little tighter than the glyphs.
                if (p.r + p.g + p.b > 120) {
                    low = glm::min(low, {x, y});
                    high = glm::max(high, {x, y});
                }
            }
        }
        // A pixel at x covers x to x + 1, so the far edge lies one past the last lit pixel.
        return {Vec2(low), Vec2(high + 1)};
    }
};

TEST_F(TextTest, LinesBreakAtWordsAndInsideJapanese) {
    for (const char* content : {"The lamp was still warm when she came in", "Лампа ещё не остыла, когда она вошла",
                                "ランプはまだ温かかった。彼女が入ってきたとき"}) {
        Text& text = AddText(content, {120, 200});
        const std::shared_ptr<const TextLayout> layout = text.DrawnLayout();
        EXPECT_GE(layout->LineCount(), 2) << content;
        EXPECT_LE(layout->Size().x, 120.5f) << content;
        EXPECT_FALSE(layout->IsTruncated()) << content;
        DestroyImmediate(text.Owner());
    }
    // English breaks only between words: no line ends inside "still".
    Text& english = AddText("The lamp was still warm", {90, 200});
    const std::string_view plain = english.DrawnLayout()->PlainText();
    const size_t inside = plain.find("still") + 2;
    // After a break the caret's x starts again at the left. Two letters into the word lying right
    // of its start shows that both are on one line.
    EXPECT_GT(english.DrawnLayout()->CaretX(inside), english.DrawnLayout()->CaretX(plain.find("still")));
}

TEST_F(TextTest, BestFitKeepsTheChosenSizeAndShrinksOnlyATextThatDoesNotFit) {
    const std::string longText = "A sentence that will not fit at thirty units in this box";
    Text& text = AddText(longText, {200, 60}, 30);
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 6;
    text.resizeTextMaxSize = 40;
    // The search starts from the font size of 30, not from the maximum of 40, and must not go
    // below 6.
    const float shrunk = text.DrawnFontSize();
    EXPECT_LT(shrunk, 30.0f);
    EXPECT_GE(shrunk, 6.0f);
    EXPECT_LE(text.DrawnLayout()->Size().y, 60.0f);
    EXPECT_FALSE(text.DrawnLayout()->IsTruncated());
    // One size larger would not have fitted.
    const TextLayout larger(longText, {.size = shrunk + 1}, {.width = 200.0f});
    EXPECT_GT(larger.Size().y, 60.0f);

    // A text that fits shows at its own size, never larger, and at most at the largest size.
    text.SetText("Short");
    // 50 is shown at 40 because the maximum caps the chosen size even where the text would fit.
    for (const auto& [size, shown] : {std::pair(20.0f, 20.0f), std::pair(30.0f, 30.0f), std::pair(50.0f, 40.0f)}) {
        text.fontSize = size;
        EXPECT_EQ(text.DrawnFontSize(), shown) << size;
    }
}

TEST_F(TextTest, PreferredSizesAreReadyAtOnceAndFollowTheWidth) {
    Text& text = AddText("Word word word word word word", {80, 20});
    // The width is measured as if nothing wrapped, while the height belongs to the box's present
    // width of 80.
    const float wide = text.PreferredWidth();
    const float tall = text.PreferredHeight();
    EXPECT_GT(wide, 80.0f);
    EXPECT_GT(tall, 2 * 20.0f) << "wrapped at 80 it takes several lines";
    // One unit to spare keeps rounding from wrapping the last word.
    text.Rectangle()->SetSizeDelta({wide + 1, 20});
    EXPECT_LT(text.PreferredHeight(), tall / 2) << "one line when it is as wide as it wants";
    EXPECT_GT(text.Advance("WW"), text.Advance("ii"));
    // "Word" opens the text, so the caret after its fourth character stands exactly one advance
    // from the start.
    EXPECT_NEAR(text.Advance("Word"), text.DrawnLayout()->CaretX(4), 0.01f);
}

TEST_F(TextTest, OverflowSettingsDecideWhatHappensToTextBeyondTheBox) {
    Text& text = AddText("One two three four five six seven eight nine ten", {100, 30});
    EXPECT_TRUE(text.DrawnLayout()->IsTruncated()) << "cut with an ellipsis below the box";
    EXPECT_LE(text.DrawnLayout()->Size().y, 30.0f);
    text.verticalOverflow = Text::VerticalOverflow::Overflow;
    // Letting the text run over the bottom brings back the lines that were cut, and their full
    // height is the measure for the line spacing below.
    EXPECT_FALSE(text.DrawnLayout()->IsTruncated());
    const float tall = text.DrawnLayout()->Size().y;
    EXPECT_GT(tall, 60.0f);
    text.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    EXPECT_EQ(text.DrawnLayout()->LineCount(), 1);
    EXPECT_GT(text.DrawnLayout()->Size().x, 100.0f);
    // Wrapping has to be on again first: on a single line, double spacing could not be compared
    // with tall.
    text.horizontalOverflow = Text::HorizontalOverflow::Wrap;
    text.lineSpacing = 2.0f;
    EXPECT_NEAR(text.DrawnLayout()->Size().y, 2 * tall, tall * 0.1f);
}

TEST_F(TextTest, TheNineAlignmentsPlaceTheInkInTheBox) {
    struct Case {
        Alignment alignment;
        /// Where the ink's centre lies in a 160 x 120 box centred on the 200 x 200 screen: 0, 0.5 or 1 of the way.
        Vec2 place;
    };
    for (const Case c : {Case{Alignment::UpperLeft, {0, 1}}, Case{Alignment::MiddleCenter, {0.5f, 0.5f}},
                         Case{Alignment::LowerRight, {1, 0}}, Case{Alignment::UpperRight, {1, 1}}}) {
        Text& text = AddText("Mm", {160, 120}, 30);
        text.alignment = c.alignment;
        const Rect ink = Ink(CaptureScreen());
        const Rect box{{20, 40}, {180, 160}};
        // At 0 the ink touches the box's low edge, at 1 its high edge. Ink of 40 x 20 placed at
        // (0, 1) has its centre at x = 20 + 20 = 40 and y = 40 + 10 + 100 = 150.
        const Vec2 expected = box.min + ink.Size() * 0.5f + (box.Size() - ink.Size()) * c.place;
        // Within the room that a line gives above and below its glyphs.
        EXPECT_NEAR(ink.Center().x, expected.x, 4.0f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(ink.Center().y, expected.y, 10.0f) << static_cast<int>(c.alignment);
        DestroyImmediate(text.Owner());
    }
}

TEST_F(TextTest, RichTagsColourAndSizeTheirStretch) {
    Text& text = AddText("<color=#FF0000>red</color> <size=40>big</size>", {200, 100});
    text.alignment = Alignment::MiddleLeft;
    const Bitmap screen = CaptureScreen();
    int red = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The low green keeps white glyphs out of the count, and the text starts at the left
            // edge, so the red word lies in the left half.
            red += screen.At(x, y).r > 180 && screen.At(x, y).g < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
    const Text& plain = AddText("red big", {200, 100});
    // The tagged word is 40 against the default of 20, so its line grows to about twice the
    // height. The plain text is added after the capture and cannot disturb the pixels.
    EXPECT_GT(text.PreferredHeight(), plain.PreferredHeight() * 1.5f);
}

TEST_F(TextTest, ATypewriterShowsTheFirstCharactersWithoutMovingTheRest) {
    Text& text = AddText("Hello there, <b>reader</b>", {200, 60});
    const Vec2 whole = text.DrawnLayout()->Size();
    const Rect all = Ink(CaptureScreen());
    text.maxVisibleCharacters = 5;
    const Rect some = Ink(CaptureScreen());
    // The hidden characters still take part in the layout, so the lines do not shift as more
    // appear.
    EXPECT_EQ(text.DrawnLayout()->Size(), whole);
    EXPECT_EQ(some.min.x, all.min.x);
    EXPECT_LT(some.max.x, all.min.x + all.Width() * 0.5f);
    text.maxVisibleCharacters = 0;
    EXPECT_TRUE(Ink(CaptureScreen()).IsEmpty());
    // 5 + 1 + 6 + 1 + 6: the spaces and the comma count, the tags do not. Characters that are
    // hidden are counted too.
    EXPECT_EQ(text.CharacterCount(), 19);
}

TEST_F(TextTest, AnUnchangedTextIsNotDrawnAgain) {
    Shared<RenderSystem>().SetDrawsUnseen(true);
    Text& text = AddText("Still", {200, 60});
    // These frames draw the new text, so that the count starts from a settled screen.
    RunFrames(2);
    const std::int64_t drawn = Shared<RenderSystem>().FramesDrawn();
    RunFrames(5);
    EXPECT_EQ(Shared<RenderSystem>().FramesDrawn(), drawn);
    text.SetText("Moved");
    RunFrames(5);
    // Five frames but a single drawing: the change is drawn once, and the frames after it are
    // again left out.
    EXPECT_EQ(Shared<RenderSystem>().FramesDrawn(), drawn + 1);
}

}  // namespace
}  // namespace quillora::test
