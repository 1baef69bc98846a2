#include "gameui/text/rich_parser.h"

#include <gtest/gtest.h>

namespace quillora::test {
namespace {

using gameui::RichParser;

struct Cut {
    const char* text;
    int n;
    const char* shown;
};

void PrintTo(const Cut& cut, std::ostream* out) {
    *out << "'" << cut.text << "' at " << cut.n;
}

class RichParserCuts : public testing::TestWithParam<Cut> {};

TEST_P(RichParserCuts, KeepMarkupValidAndTheWordInPlace) {
    EXPECT_EQ(RichParser(GetParam().text).GetText(GetParam().n), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RichParserCuts,
    testing::Values(
        // A tag cut in the middle is closed at the cut, and the rest of the word is there but transparent.
        Cut{"Hi <b>you</b> all", 4, "Hi <b>y</b><color=#00000000>ou</color>"},
        Cut{"Hi <b>you</b> all", 6, "Hi <b>you</b>"}, Cut{"Hi <b>you</b> all", 3, "Hi "},
        Cut{"Hi <b>you</b> all", 99, "Hi <b>you</b> all"},
        // Right after or right before a space there is nothing to hold in place.
        Cut{"one two", 4, "one "}, Cut{"one two", 3, "one"}, Cut{"one two", 2, "on<color=#00000000>e</color>"},
        Cut{"", 5, ""}, Cut{"abc", 0, ""},
        // Side by side: a closing and the next opening at one place come out closing first.
        Cut{"<b>a</b><i>b</i>c", 3, "<b>a</b><i>b</i>c"},
        Cut{"<b>a</b><i>b</i>c", 2, "<b>a</b><i>b</i><color=#00000000>c</color>"},
        // Nested: the inner tag closes first, each at its own place.
        Cut{"<b>x<i>yz</i>w</b>", 2, "<b>x<i>y</i></b><color=#00000000>zw</color>"},
        Cut{"<b>x<i>yz</i>w</b>", 4, "<b>x<i>yz</i>w</b>"},
        Cut{"<b><i>x</i>y</b>", 1, "<b><i>x</i></b><color=#00000000>y</color>"},
        Cut{"<color=#ff0000><b>Red</b> text</color>", 2, "<color=#ff0000><b>Re</b></color><color=#00000000>d</color>"},
        // A tag that opens and closes at one place opens before it closes.
        Cut{"a<b></b> b", 3, "a<b></b> b"}, Cut{"a<b></b><i>b</i> c", 2, "a<b></b><i>b</i>"},
        Cut{"<i><b></b>x</i>y", 1, "<i><b></b>x</i><color=#00000000>y</color>"},
        // A tag without its closing keeps only its opening; one at the very end is left out.
        Cut{"a<br>b", 2, "a<br>b"}, Cut{"ab<x>", 2, "ab"},
        // Any closing tag closes the tag opened last, whatever its name.
        Cut{"<b>a<i>b</b>c", 3, "<b>a<i>b</b>c"},
        // A closing with nothing open is text, and an unmatched "<" ends the parsing.
        Cut{"a</b> c", 7, "a</b> c"}, Cut{"a <b c", 6, "a <b c"},
        // The halves of a surrogate pair stay together.
        Cut{"a\xF0\x9F\x8C\x99 b", 2, "a\xF0\x9F\x8C\x99"}));

TEST(RichParser, RecordsThePlainTextAndWhereEachTagOpensAndCloses) {
    const RichParser parser("Hi <b>you</b> <br>all");
    EXPECT_EQ(parser.Text(), "Hi you all");
    EXPECT_EQ(parser.Length(), 10);
    ASSERT_EQ(parser.Tags().size(), 2u);
    EXPECT_EQ(parser.Tags()[0].from, 3);
    EXPECT_EQ(parser.Tags()[0].to, 6);
    EXPECT_EQ(parser.Tags()[0].close, "</b>");
    EXPECT_EQ(parser.Tags()[1].open, "<br>");
    EXPECT_EQ(parser.Tags()[1].to, -1);
}

}  // namespace
}  // namespace quillora::test
