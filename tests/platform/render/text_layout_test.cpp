#include "platform/render/text/text_layout.h"

#include "platform/render/text/rich_text.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using TextLayoutTest = RuntimeTest;

TEST(RichTextTest, OnlyWellFormedTagsLeaveTheText) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"a<b>b<i>c</b>d</i>", "abcd"},
        {"<color='green'>a</color><SIZE=40>b", "ab"},
        {"1 < 2 <b>and</b> 3 > 2", "1 < 2 and 3 > 2"},
        {"<br><color=nope>a</color></b>", "<br><color=nope>a</color></b>"},
        {"<<b>a</b><", "<a<"},
    };
    for (const auto& [markup, plain] : cases) {
        EXPECT_EQ(RichText::Parse(markup).plain, plain);
    }

    const RichText nested = RichText::Parse("x<color=#F00>a<color=#00F><b>b</b></color>c</color>y");
    ASSERT_EQ(nested.spans.size(), 3U);
    EXPECT_TRUE(nested.spans[1].bold && nested.spans[1].color == Color::Parse("#00F"));
    EXPECT_TRUE(!nested.spans[2].bold && nested.spans[2].color == Color::Parse("#F00"));
    EXPECT_EQ(std::pair(nested.spans[2].begin, nested.spans[2].end), std::pair(size_t{3}, size_t{4}));
}

TEST_F(TextLayoutTest, LinesBreakInEveryScriptAndKeepOneHeight) {
    const TextStyle style{.size = 20.0f, .lineHeight = 1.5f};
    for (const char* text : {"The lamp was still warm", "Лампа ещё тёплая была", "ランプはまだ温かかった。"}) {
        const TextLayout layout(text, style, {.width = 160.0f});
        EXPECT_EQ(layout.LineCount(), 2) << text;
        EXPECT_LE(layout.Size().x, 160.0f) << text;
        EXPECT_NEAR(layout.Size().y, 60.0f, 0.5f) << text;
    }
    EXPECT_NEAR(TextLayout("a<size=40>b</size>", style).Size().y, 60.0f, 0.5f);
    EXPECT_TRUE(TextLayout("The lamp was still warm", style, {.width = 160.0f, .height = 35.0f}).IsTruncated());
    EXPECT_EQ(TextLayout(std::string_view("a\xFF\0b", 4), style).PlainText(), "a\uFFFD b");
}

TEST_F(TextLayoutTest, AJapaneseNumberKeepsItsCounterOnItsLine) {
    // "ルビー20" fits the width and "ルビー20個" does not: the number goes down with its counter.
    const TextStyle style{.size = 20.0f};
    const std::string text = "ルビー20個";
    const size_t number = text.find('2');
    const TextLayout layout(text, style, {.width = 90.0f});
    ASSERT_EQ(layout.LineCount(), 2);
    EXPECT_NEAR(layout.CaretX(number), 0.0f, 0.5f) << "the number starts the second line";
    // Latin text and a number on its own still break as before.
    EXPECT_GT(TextLayout("ルビー20 個と鍵", style, {.width = 90.0f}).CaretX(number), 40.0f);
}

TEST_F(TextLayoutTest, JapaneseKeepsAWordOfKatakanaAndAClosingMarkWithWhatComesBefore) {
    // Lines are 27 high; a point at a line's left finds its first character.
    const TextStyle style{.size = 20.0f};
    const auto lineStart = [](const TextLayout& layout, int line) {
        return layout.CaretAt({0.0f, 27.0f * line + 13.0f});
    };
    const auto widthOf = [&](const char* text) { return TextLayout(text, style).Size().x + 2.0f; };
    struct Case {
        const char* text;
        /// What fits the first line, which would otherwise end the line inside a word or before a mark.
        const char* fits;
        /// The second line starts here.
        const char* next;
    };
    for (const Case& c : {
             Case{"二つのティーカップ", "二つのティー", "ティーカップ"},
             Case{"来てくれたのね。すごーいね", "来てくれたのね。すご", "すごーいね"},
             // A short word of hiragana, and a word's ending, stay whole.
             Case{"こちらにご記入ください", "こちらにご記入くだ", "入ください"},
             Case{"紅茶をもう一杯もらいますか", "紅茶をもう一杯もらいま", "一杯もらいますか"},
             Case{"ずっと待っていました、ちょっと", "ずっと待っていました、ち", "ちょっと"},
             Case{"メロウ灯台は四十年も", "メロウ灯台は四十", "四十年も"},
             // Not "か？" nor "きた。" alone on the last line: a little more of the sentence goes down with it.
             Case{"ご滞在はいかがでしたか？", "ご滞在はいかがでしたか", "たか？"},
             Case{"船に同じ言葉をかけ続けてきた。", "船に同じ言葉をかけ続けて", "続けてきた。"},
         }) {
        const std::string text = c.text;
        const TextLayout layout(text, style, {.width = widthOf(c.fits)});
        ASSERT_EQ(layout.LineCount(), 2) << c.text;
        EXPECT_EQ(lineStart(layout, 1), text.find(c.next)) << c.text;
        EXPECT_LE(layout.Size().x, widthOf(c.fits)) << c.text;
    }
    // A word of katakana wider than the line is broken all the same.
    const TextLayout narrow("ティーカップ", style, {.width = widthOf("ティー")});
    EXPECT_EQ(narrow.LineCount(), 2);
    EXPECT_LE(narrow.Size().x, widthOf("ティー"));
}

TEST_F(TextLayoutTest, AParagraphsLastLineNeverHoldsOneWordAlone) {
    // Lines are 27 high; a point left of a centred line finds the line's first character.
    const TextStyle style{.size = 20.0f, .align = TextAlign::Center};
    const auto lineStart = [](const TextLayout& layout, int line) {
        return layout.CaretAt({0.0f, 27.0f * line + 13.0f});
    };
    const auto widthOf = [&](const char* text) { return TextLayout(text, style).Size().x + 4.0f; };

    // "This episode is over. Thank you for" fits a line and would leave "reading." alone on the next.
    const std::string text = "This episode is over. Thank you for reading.";
    const float width = widthOf("This episode is over. Thank you for");
    const TextLayout layout(text, style, {.width = width});
    ASSERT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(lineStart(layout, 1), text.find("for")) << "\"for\" goes down with \"reading.\"";

    // Each paragraph is seen to.
    const TextLayout paragraphs(text + "\n" + text, style, {.width = width});
    ASSERT_EQ(paragraphs.LineCount(), 4);
    EXPECT_EQ(lineStart(paragraphs, 3), text.size() + 1 + text.find("for"));

    // A line before of one word has none to give, and a last line of two words is left as it is.
    const std::string lone = "unbreakable reading.";
    EXPECT_EQ(lineStart(TextLayout(lone, style, {.width = widthOf("unbreakable")}), 1), lone.find("reading"));
    const std::string pair = "Thank you. Go on.";
    EXPECT_EQ(lineStart(TextLayout(pair, style, {.width = widthOf("Thank you.")}), 1), pair.find("Go"));
}

TEST_F(TextLayoutTest, TheCaretStepsOverWholeCharacters) {
    const TextLayout layout("e\u0301あz", {});
    EXPECT_EQ(layout.StepCaret(0, true), 3U);
    EXPECT_EQ(layout.StepCaret(6, false), 3U);
    EXPECT_EQ(layout.StepCaret(7, true), 7U);
    EXPECT_EQ(layout.StepCaret(0, false), 0U);
    EXPECT_EQ(layout.CaretAt({layout.CaretX(6) - 2.0f, 5.0f}), 6U);
}

}  // namespace
}  // namespace quillora::test
