/*
 * Exercises the editing model without a widget or a window: text goes in through SetText or
 * Insert, and the caret, selection, limit and composition are read back. Caret positions are byte
 * offsets into UTF-8, which is why the tests take them from string sizes, while the character
 * limit counts UTF-16 units and the keys move by whole visible characters.
 */
#include "platform/widgets/text_editing.h"

#include "platform/core/text.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using TextEditingTest = RuntimeTest;

// The type and the limit are set before the text, because SetText already applies the limit. A
// limit of 0 means none. The caret is left at the end, so an Insert that follows appends.
TextEditing Editing(std::string_view text, ContentType type = ContentType::Standard, int limit = 0) {
    TextEditing editing;
    editing.contentType = type;
    editing.characterLimit = limit;
    editing.SetText(text);
    return editing;
}

TEST_F(TextEditingTest, EachContentTypeKeepsOnlyWhatItAccepts) {
    struct Case {
        ContentType type;
        const char* before;
        const char* typed;
        const char* after;
    };
    // What is already there counts as well: a second minus is refused after "-5", as are a second
    // point and a second @. Name drops leading spaces, joins double ones and capitalises after a
    // space but not after a hyphen. Standard loses the newline because a new TextEditing is
    // single-line.
    const std::vector<Case> cases = {
        {ContentType::Integer, "", "-12ab3.4", "-1234"},
        {ContentType::Integer, "-5", "-", "-5"},
        {ContentType::Decimal, "", "3.1.4-", "3.14"},
        {ContentType::Alphanumeric, "", "A b_9é", "Ab9"},
        {ContentType::Name, "", "  anna  maría-josé", "Anna María-josé"},
        {ContentType::Name, "", "ゆき1", "ゆき"},
        {ContentType::Name, "", "иван петров", "Иван Петров"},
        {ContentType::Email, "", "me@home@x..org", "me@homex.org"},
        {ContentType::Standard, "", "line\none\ttab\x01", "lineone\ttab"},
    };
    for (const Case& test : cases) {
        TextEditing editing = Editing(test.before, test.type);
        editing.Insert(test.typed);
        EXPECT_EQ(editing.Text(), test.after) << test.typed;
    }

    TextEditing refused = Editing("42", ContentType::Integer);
    refused.SelectAll();
    // The input must be filtered before the selection is deleted, or a refused key would erase the
    // text.
    EXPECT_FALSE(refused.Insert("x"));
    EXPECT_EQ(refused.SelectedText(), "42") << "a refused key leaves the selection alone";

    TextEditing multiLine;
    multiLine.lineType = LineType::MultiLine;
    multiLine.Insert("a\r\nb");
    EXPECT_EQ(multiLine.Text(), "a\nb");
}

TEST_F(TextEditingTest, TheLimitCountsUtf16Units) {
    // U+20BB7 takes two units, so only four characters fit in five.
    TextEditing editing = Editing("", ContentType::Standard, 5);
    editing.Insert("あいう\U00020BB7え");
    EXPECT_EQ(editing.Text(), "あいう\U00020BB7");
    EXPECT_FALSE(editing.Insert("x"));

    editing.SetCaret(0);
    editing.StepCaret(true, true);
    // Selecting the first kana frees one unit, so x goes in and y is dropped. Insert still returns
    // true, since part of the text was taken.
    EXPECT_TRUE(editing.Insert("xy")) << "typing over a selection frees its room first";
    EXPECT_EQ(editing.Text(), "xいう\U00020BB7");

    // Three emoji need six units; at a limit of five, two remain and one unit stays unused.
    EXPECT_EQ(Editing("Привет, мир", ContentType::Standard, 6).Text(), "Привет") << "code sets no more than the limit";
    EXPECT_EQ(Utf16Length(Editing("\U0001F600\U0001F600\U0001F600", ContentType::Standard, 5).Text()), 4U)
        << "a character is never cut in half";
}

TEST_F(TextEditingTest, KeysMoveAndDeleteWholeCharacters) {
    // An accented e made of two code points, a kana, and a thumb with its skin tone.
    TextEditing editing = Editing("e\u0301あ\U0001F44D\U0001F3FD");
    // One key press removes the thumb and its skin tone together, and the next removes the e with
    // its accent.
    EXPECT_TRUE(editing.DeleteBackward());
    EXPECT_EQ(editing.Text(), "e\u0301あ");
    editing.SetCaret(0);
    EXPECT_TRUE(editing.DeleteForward());
    EXPECT_EQ(editing.Text(), "あ");
    EXPECT_FALSE(editing.DeleteBackward()) << "nothing before the start";

    TextEditing selecting = Editing("Лампа ещё");
    selecting.SetCaret(0);
    for (int i = 0; i < 5; ++i) {
        selecting.StepCaret(true, true);
    }
    EXPECT_EQ(selecting.SelectedText(), "Лампа");
    selecting.StepCaret(false, false);
    // The caret goes to the selection's start, not one character back from where it stood after
    // "Лампа".
    EXPECT_EQ(selecting.Caret(), 0U) << "an arrow without shift collapses to its side";
    selecting.SelectAll();
    EXPECT_EQ(selecting.CutSelection(), "Лампа ещё");
    EXPECT_EQ(selecting.Text(), "");
    selecting.SetCaret(3);
    // A position past the end is brought back to it, here 0 in an empty text.
    EXPECT_EQ(selecting.Caret(), 0U);
}

TEST_F(TextEditingTest, TheCompositionShowsAtTheCaretUntilItIsCommitted) {
    TextEditing editing = Editing("私はです");
    editing.SetCaret(std::string_view("私は").size());
    editing.SetComposition("がくせい");
    EXPECT_EQ(editing.Text(), "私はです");
    EXPECT_EQ(editing.DisplayText(), "私はがくせいです");
    // Places after the caret shift by the composition's length: byte 12 of the text is byte 24 on
    // display.
    EXPECT_EQ(editing.ToDisplay(editing.Text().size()), editing.DisplayText().size());
    // A place inside the composition has no counterpart in the text, so it maps to the caret.
    EXPECT_EQ(editing.FromDisplay(std::string_view("私はがく").size()), editing.Caret());
    EXPECT_EQ(editing.CompositionEndInDisplay(), std::string_view("私はがくせい").size());

    editing.SetComposition("");
    editing.Insert("学生");
    EXPECT_EQ(editing.Text(), "私は学生です");

    TextEditing password = Editing("pässwörd", ContentType::Password);
    EXPECT_EQ(password.DisplayText(), "••••••••");
    password.SetCaret(std::string_view("päss").size());
    // The ä takes two bytes, so the caret is at byte 5 but after the fourth mask character.
    // Offsets must be converted by character, not copied.
    EXPECT_EQ(password.ToDisplay(password.Caret()), 4 * TextEditing::MASK.size());
    EXPECT_EQ(password.FromDisplay(4 * TextEditing::MASK.size()), password.Caret());
}

}  // namespace
}  // namespace quillora::test
