/*
 * Feeds short scripts to CommandParser and compares the commands, ids and warnings that come out
 * with exact expected text. Listing turns a parsed script into one line per command, and Warnings
 * picks the warnings from the recorded log, so a change in wording, order or numbering fails a
 * test. Where the printed form hides something, such as the links between the commands of a block,
 * the tests fetch a command by id and look at its fields. The static helpers for arguments and
 * multi-line comments are also tested on their own, and the last test fixes the JSON form of a
 * whole script.
 */
#include <gtest/gtest.h>

#include "engine/script/command_parser.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using namespace engine;

/// The warnings that were logged, in order.
std::vector<std::string> Warnings(const LogRecorder& log) {
    std::vector<std::string> warnings;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.kind == LogKind::Warning) {
            warnings.push_back(entry.message);
        }
    }
    return warnings;
}

// Uses each command's own text, so the id shows only where that command prints one: a label or a
// jump to it prints the label name instead, and a jump to another chapter prints neither.
std::vector<std::string> Listing(const Script& script) {
    std::vector<std::string> lines;
    for (const auto& command : script.Commands()) {
        lines.push_back(command->ToString());
    }
    return lines;
}

using Parser = RuntimeTest;

// Saves hold command ids, so every quirk that decides how many commands a line makes is pinned here.
TEST_F(Parser, BlocksAndCommentsNumberCommandsAsTheyAlwaysHave) {
    // An "if" makes two commands, the start (3) and its first branch (4), while "else" adds only a
    // branch (8) and the last brace adds the end (10). A brace followed by a comment does not
    // close the block: it becomes command 6, so y() still belongs to the first branch. Under a
    // speaker, each line between the braces is a command, the blank one included.
    const Script script = CommandParser::Parse(R"((Mio)Hello // not said
say("a // b", c)
if(a == 1)
{
x()
} // c
y()
}

else // never
{
z()
}
(Ren)
{
First

Third // kept
}
f()
choice
{
Buy @if(k) @cnd(a > (1))
Free
{
choice_restart
}
})");
    EXPECT_EQ(Listing(script), (std::vector<std::string>{
                                   "ID : 1 Mio:Hello",
                                   "ID : 2 say()",
                                   "ID : 3 CONDITION START",
                                   "ID : 4 CONDITION : a == 1 ",
                                   "ID : 5 x()",
                                   "ID : 6 }()",
                                   "ID : 7 y()",
                                   "ID : 8 CONDITION :  ",
                                   "ID : 9 z()",
                                   "ID : 10 CONDITION END(CLEAR)",
                                   "ID : 11 Ren:First",
                                   "ID : 12 Ren:",
                                   "ID : 13 Ren:Third // kept",
                                   "ID : 14 f()",
                                   "ID : 15 CHOICE START",
                                   "ID : 16 CHOICE : Buy KEY : k CONDITION : a > (1",
                                   "ID : 17 CHOICE : Free KEY :  CONDITION : ",
                                   "ID : 18 CHOICE RESTART",
                                   "ID : 19 CHOICE END(CLEAR)",
                               }));

    // Ids count from 1, so Get(3) is the third command. The cast is unchecked and relies on the
    // listing above showing a CONDITION START there.
    const auto& start = static_cast<const ConditionStartCommand&>(*script.Get(3));
    // This has to stop the test on failure, because the lines below index the second branch.
    ASSERT_EQ(start.conditions.size(), 2u);
    EXPECT_EQ(start.conditions[1]->Id, 8);
    // An "else" with a comment has no expression, so it is never true.
    EXPECT_FALSE(start.conditions[1]->Expression);
    // The start and its branches point to the same end command, not to equal copies.
    EXPECT_EQ(start.conditionEnd->Id, 10);
    EXPECT_EQ(start.conditions[0]->conditionEnd, start.conditionEnd);

    const auto& choice = static_cast<const ChoiceStartCommand&>(*script.Get(15));
    ASSERT_EQ(choice.choices.size(), 2u);
    EXPECT_EQ(choice.choices[1]->Id, 17);
    EXPECT_EQ(choice.choiceEnd->Id, 19);
    EXPECT_FALSE(choice.choices[1]->Key);
    // The restart sits inside the second option and must point back to the very start command that
    // encloses it, hence the comparison of addresses.
    EXPECT_EQ(static_cast<const ChoiceRestartCommand&>(*script.Get(18)).choiceStart, &choice);
    // "()" is one empty argument.
    EXPECT_EQ(static_cast<const FuncCommand&>(*script.Get(14)).Args, std::vector<std::string>{""});
}

TEST_F(Parser, KeywordsTakeTheirArgumentsOrAreDropped) {
    // The text has 22 lines. The comment joins two of them into one and six are dropped, which
    // leaves 15 commands; a dropped line uses up no id.
    const Script script = CommandParser::Parse(R"(wait(1.5)
wait(x)
wait_input(3)
purchase()
purchase(gem)
set_expression()
set_expression
@A
@A enter(left, 1)
jump_label(top)
jump_to
jump_to(top)
jump_to_chapter(ep1)
jump_to_chapter(ep1, ch2)
jump_to_episode_end
a /* one
two */ b()
choice
(A)x
Plain text line
x)y(z
clear)",
                                               {.fileName = "ch1.txt"});
    // Bad arguments do not all end the same way. An unreadable wait time becomes 0, purchase()
    // without an item stays an ordinary call, and set_expression() with empty parentheses is kept
    // while the bare word is dropped.
    EXPECT_EQ(Listing(script), (std::vector<std::string>{
                                   "ID : 1 WAIT 1.5",
                                   "ID : 2 WAIT 0",
                                   "ID : 3 WAIT 0 (WAIT FOR INPUT)",
                                   "ID : 4 purchase()",
                                   "ID : 5 PURCHASE gem",
                                   "ID : 6 SET EXPRESSION :  ",
                                   "ID : 7 @A enter(left,1)",
                                   "ID : top JUMP LABEL",
                                   "ID : top JUMP TO",
                                   "JUMP TO EPISODE: ep1 CHAPTER: ch2",
                                   "JUMP TO EPISODE END",
                                   "ID : 12 a  b()",
                                   "ID : 13 A:x",
                                   "ID : 14 Plain text line()",
                                   "ID : 15 CLEAR",
                               }));
    // The label prints "top" but still takes up id 8, and a lookup by name gives that same
    // command. An unknown label gives null.
    EXPECT_EQ(script.FindLabel("top"), script.Get(8));
    EXPECT_EQ(script.FindLabel("bottom"), nullptr);
    // The lines are those of the file: the comment took a line break with it.
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{
                                 "ch1.txt, line 7: set_expression needs an expression; the line is left out",
                                 "ch1.txt, line 8: a character's line needs a space between the name and the call; "
                                 "the line is left out",
                                 "ch1.txt, line 11: jump_to needs a label; the line is left out",
                                 "ch1.txt, line 13: jump_to_chapter needs an episode and a chapter; the line is left "
                                 "out",
                                 "ch1.txt, line 18: a choice needs its options between braces on the lines below; "
                                 "the line is left out",
                                 "ch1.txt, line 21: its call closes before it opens; the line is left out",
                             }));
}

TEST_F(Parser, AScriptBrokenThroughoutWarnsAFewTimesThenCountsWhatItLost) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "@A\n";
    }
    const Script script = CommandParser::Parse(text + "(A)said /* never closed\n(A)lost");
    EXPECT_EQ(Listing(script), std::vector<std::string>{"ID : 1 A:said"});
    const std::vector<std::string> warnings = Warnings(log);
    // 30 bad lines make 20 warnings of their own and one that counts the other 10; the unclosed
    // comment adds the last, so 20 + 1 + 1 = 22. The limit does not swallow that last one.
    ASSERT_EQ(warnings.size(), 22u);
    EXPECT_EQ(warnings[19],
              "the script, line 20: a character's line needs a space between the name and the call; "
              "the line is left out");
    EXPECT_EQ(warnings[20], "the script: 10 more lines are left out");
    EXPECT_EQ(warnings[21],
              "the script, line 31: a comment opens here and never closes, so the rest of the script is left out");
}

TEST_F(Parser, SpeakerLinesKeepTheirBlanksQuotesAndLineBreaks) {
    // The script itself holds a backslash and an "n" after "one", and a yen sign in UTF-8 and an
    // "n" after "two"; both pairs become line breaks. The blank after a plain name stays in the
    // text, but the one after a quoted name goes. A parenthesis that never closes makes the whole
    // line the narrator's.
    const Script script = CommandParser::Parse(
        "(B) Hello\n(\"Dr (K)\") Hi\n(\"Bob\")Hey\n(no close\n(\"Bad)\n"
        "(A)one\\ntwo\xC2\xA5nthree");
    EXPECT_EQ(Listing(script), (std::vector<std::string>{
                                   "ID : 1 B: Hello",
                                   "ID : 2 Dr (K): Hi",
                                   "ID : 3 Bob:Hey",
                                   "ID : 4 NARRATOR:(no close",
                                   "ID : 5 A:one\ntwo\nthree",
                               }));
    EXPECT_TRUE(log.Contains("the script, line 5: the speaker's quoted name does not close"));
}

TEST_F(Parser, ArgumentsSplitAtCommasOutsideQuotes) {
    const struct {
        std::string_view text;
        std::vector<std::string> args;
    } cases[] = {
        {R"("x, y", z)", {"x, y", "z"}},
        {"a , b ", {"a ", "b "}},
        {R"("open, close)", {"open, close"}},
        {R"("")", {""}},
        {"", {""}},
        {R"( "q" ,r)", {"q", "r"}},
    };
    // Blanks before an argument are dropped and those after an unquoted one are kept, so "a , b "
    // gives "a " and "b ". Around a quoted argument both go. Empty text still gives one empty
    // argument, not an empty list.
    for (const auto& [text, args] : cases) {
        EXPECT_EQ(CommandParser::ParseArgs(text), args) << text;
    }
}

TEST_F(Parser, CommentsSpanningLinesJoinTheTextAroundThem) {
    // The first comment goes along with its line break, which joins "a" and "b"; the second never
    // closes, so everything from its opening on is lost.
    EXPECT_EQ(CommandParser::RemoveMultilineComments("a/*x\ny*/b/*c"), "ab");
    // A "/" and a "*" that meet once a comment is cut open another one.
    EXPECT_EQ(CommandParser::RemoveMultilineComments("a//*x*/*b*/c"), "ac");
    // Here a blank stands between the first slash and the cut, so the star left behind opens
    // nothing and the text after it survives.
    EXPECT_EQ(CommandParser::RemoveMultilineComments("a/ /*x*/*b"), "a/ *b");
}

TEST_F(Parser, EditorAndRemotePlayKeepJumpsAsPlainCalls) {
    const std::string_view text = "jump_to_chapter(e, c)\njump_to_episode_end";
    // The two modes differ: the editor turns both jumps into plain calls, while remote play does
    // so only for the jump to the end of the episode.
    EXPECT_EQ(Listing(CommandParser::Parse(text, {.editorMode = true})),
              (std::vector<std::string>{"ID : 1 jump_to_chapter(e,c)", "ID : 2 jump_to_episode_end()"}));
    EXPECT_EQ(Listing(CommandParser::Parse(text, {.remotePlay = true})),
              (std::vector<std::string>{"JUMP TO EPISODE: e CHAPTER: c", "ID : 2 jump_to_episode_end()"}));
}

TEST_F(Parser, WritesEveryCommandByClassNameWithItsBlocksNested) {
    const Script script = CommandParser::Parse("choice(objects)\n{\nGo @cnd(n > 1)\n}\nwait(1.5)\n@A enter(x:1)");
    EXPECT_EQ(
        script.ToJson(),
        R"([{"ChoiceStartCommand":{"Id":1,"choices":[{"Id":2,"Text":"Go","Key":null,"Condition":"n > 1",)"
        R"("choiceEnd":{"Id":3,"Clear":true}}],"useObjects":true,"looped":false,"choiceEnd":{"Id":3,"Clear":true}}},)"
        R"({"ChoiceCommand":{"Id":2,"Text":"Go","Key":null,"Condition":"n > 1","choiceEnd":{"Id":3,"Clear":true}}},)"
        R"({"ChoiceEndCommand":{"Id":3,"Clear":true}},)"
        R"({"WaitCommand":{"Id":4,"Time":1.5,"WaitForInput":false}},)"
        R"({"CharacterCommand":{"Id":5,"Name":"A","FuncName":"enter","Args":["x:1"]}}])");
    EXPECT_EQ(CommandParser::Parse("").ToJson(), "[]");
}

}  // namespace
}  // namespace quillora::test
