/*
 * Drives the text box of the game UI inside a running app and checks the text, the layout and the
 * font size that it ends up with. Tests hand over text through the manager or straight to the box,
 * step frames or seconds, then read the shown string. While a line types, that string holds the
 * typed part, then a fully transparent colour tag in front of the rest, so most typing checks
 * split it there. The later tests cover the name plate, the opacity, the stored size preference
 * and the fit of the sample scripts.
 */
#include <filesystem>

#include "engine/script/command_parser.h"
#include "gameui/game_ui_test.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/device/preferences.h"
#include "platform/render/text/rich_text.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

namespace quillora::test {
namespace {

// The line break inside the raw string separates the two script lines. The speaker prefix in
// brackets is not part of the text that the tests expect to see.
constexpr std::string_view TWO_LINES = R"((Mio)The lamp was still warm when I came back to the room.
(Mio)Nobody else had been there.)";

// Long enough to be still typing after the half second that the tests let pass, whereas the 27
// characters of "Nobody else had been there." are done by then.
const std::string LONG_LINE(300, 'a');

/// The byte offset of the UTF-8 character after the one at `at`.
size_t NextCharacter(std::string_view text, size_t at) {
    // Continuation bytes of UTF-8 have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for
    // them. From 0 in "あ", which takes three bytes, this returns 3; from the last character it
    // returns the size of the text.
    do {
        ++at;
    } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U);
    return at;
}

/// The part of the shown text that is not transparent.
std::string Visible(const std::string& shown) {
    // Without the tag, find returns npos and substr keeps the whole string, so a fully typed line
    // counts as all visible.
    return shown.substr(0, shown.find("<color=#00000000>"));
}

TEST_F(GameUiTest, OneTapCompletesTheTypingAndTheNextAdvances) {
    Play(TWO_LINES);
    Manager().SetTextBoxHidden(false);
    Manager().SetUIHidden(false);
    RunFrames(3);
    ASSERT_TRUE(TextBox().TypeWriting());
    // This also proves that three letters are typed, because the transparent tag would otherwise
    // stand among them.
    EXPECT_THAT(Shown(), testing::StartsWith("The"));
    EXPECT_THAT(Shown(), testing::HasSubstr("<color=#00000000>"));

    // The first tap completes the line and must not move on to the second one.
    ClickControl("TapArea");
    EXPECT_FALSE(TextBox().TypeWriting());
    EXPECT_EQ(Shown(), "The lamp was still warm when I came back to the room.");

    ClickControl("TapArea");
    RunFrames(2);
    EXPECT_TRUE(TextBox().TypeWriting());
    EXPECT_THAT(Shown(), testing::StartsWith("No"));
    RunSeconds(0.5);
    EXPECT_FALSE(TextBox().TypeWriting());
    EXPECT_EQ(Shown(), "Nobody else had been there.");
}

TEST_F(GameUiTest, EveryTypedCharacterStandsWhereItStandsInTheWholeLine) {
    struct Line {
        const char* text;
        bool asian;
    };
    // The second line carries markup and the third has multi-byte characters without spaces, so
    // offsets must hold for both.
    for (const Line& line : {
             Line{"That's old Elias up there. You could set your watch by him. He has not missed a night since—",
                  false},
             Line{"Inspector Mio, is it? Rowan Hale. Ferryman, postman and, on bad nights, the island's <b>whole</b> "
                  "police force.",
                  false},
             Line{"あの上にいるのがエリアス爺さん。時計より正確ですよ。あの晩からこっち、一夜だって欠かしたことは――",
                  true},
         }) {
        TextBox().SetUseAsianFont(line.asian);
        // The line shown at once gives the reference positions. The shared pointer keeps that
        // layout alive while the box lays the line out again for typing.
        TextBox().SetContext(line.text, false, 0.01f);
        RunFrames();
        const std::shared_ptr<const TextLayout> whole = TextBox().context->DrawnLayout();
        ASSERT_GE(whole->LineCount(), 2) << "the line must wrap to show a word moving: " << line.text;

        TextBox().SetContext(line.text, true, 0.01f);
        // Counts the frames with visible text, so that the test cannot pass by comparing nothing.
        int checked = 0;
        while (TextBox().TypeWriting()) {
            RunFrames();
            // Parsing drops the markup, so the length is in bytes of the plain text, the same
            // offsets that the layout's character boxes use.
            const size_t typed = RichText::Parse(Visible(Shown())).plain.size();
            const std::shared_ptr<const TextLayout> part = TextBox().context->DrawnLayout();
            const std::string_view plain = part->PlainText();
            for (size_t at = 0; at < typed && at < plain.size(); at = NextCharacter(plain, at)) {
                const Rect now = part->CharacterBox(at);
                const Rect then = whole->CharacterBox(at);
                // A word that began at the end of one row and jumped to the next while being typed
                // would differ here.
                ASSERT_EQ(now.min, then.min) << "'" << plain.substr(0, at) << "' typed of: " << line.text;
            }
            checked += typed > 0 ? 1 : 0;
        }
        EXPECT_GT(checked, 10) << line.text;
    }
}

TEST_F(GameUiTest, ANewRunOfTheTypewriterIsNotEndedByTheOldOne) {
    Manager().ChangeText(LONG_LINE, true);
    RunSeconds(0.5);
    ASSERT_TRUE(TextBox().TypeWriting());
    Manager().ChangeText("A short line that types for a while.", true);
    RunFrames(2);
    // The older run stands far past the new line's end; were it still going, it would end the new line at once.
    EXPECT_TRUE(TextBox().TypeWriting());
    EXPECT_THAT(Shown(), testing::StartsWith("A"));
    EXPECT_LT(Visible(Shown()).size(), 6u);

    // Restarting the same line must also begin again from its first character.
    Manager().ChangeText(LONG_LINE, true);
    RunSeconds(0.5);
    Manager().RestartTextAnimation();
    RunFrames(2);
    EXPECT_LT(Visible(Shown()).size(), 6u);
}

TEST_F(GameUiTest, ALineShownAtOnceEndsTheTypingSoTheNextTapIsNotSwallowed) {
    Manager().ChangeText(LONG_LINE, true);
    RunFrames(3);
    TextBox().SetContext("Shown at once.", false, 0.01f);
    EXPECT_FALSE(TextBox().TypeWriting());
    // A typing run left over from the long line would have time to overwrite the text here.
    RunSeconds(0.3);
    EXPECT_EQ(Shown(), "Shown at once.");
}

TEST_F(GameUiTest, TheTypewriterWithoutALineDoesNothing) {
    // No line has been set yet, so both calls must cope with an empty box.
    Manager().RestartTextAnimation();
    TextBox().CompleteTypeAnimation();
    RunFrames(2);
    EXPECT_FALSE(TextBox().TypeWriting());
    EXPECT_EQ(Shown(), "");

    Manager().ChangeText("", true);
    RunFrames(2);
    EXPECT_FALSE(TextBox().TypeWriting());
    EXPECT_EQ(Shown(), "");
}

TEST_F(GameUiTest, TheNamePlateFitsTheNameAndHidesWithoutOne) {
    Manager().ChangeSpeakerText("Rowan");
    RunFrames();
    ASSERT_TRUE(TextBox().speakerBox->Owner().IsActiveSelf());
    EXPECT_FLOAT_EQ(TextBox().speakerBox->Size().x, TextBox().speakerName->PreferredWidth());
    const float shortWidth = TextBox().speakerBox->Size().x;
    Manager().ChangeSpeakerText("Rowan Ashgrove");
    RunFrames();
    EXPECT_GT(TextBox().speakerBox->Size().x, shortWidth);

    Manager().ChangeSpeakerText("");
    EXPECT_FALSE(TextBox().speakerBox->Owner().IsActiveSelf());
}

TEST_F(GameUiTest, OpacityIsClampedOnTheBackgroundsButKeptAsSet) {
    TextBox().SetDialogBoxAlpha(1.5f);
    EXPECT_FLOAT_EQ(TextBox().dialogBoxAlpha(), 1.5f);
    EXPECT_FLOAT_EQ(TextBox().textbg->color.a, 1.0f);
    EXPECT_FLOAT_EQ(TextBox().speakerbg->color.a, 1.0f);
    TextBox().SetDialogBoxAlpha(-0.5f);
    EXPECT_FLOAT_EQ(TextBox().textbg->color.a, 0.0f);
}

TEST_F(GameUiTest, TheLargeTextPreferenceStartsOffAndIsStored) {
    // Removes a value stored earlier; the first read must then give the default and also write it,
    // as the next check shows.
    Shared<Preferences>().DeleteKey(gameui::GameTextUI::BIG_FONT_KEY);
    EXPECT_FALSE(gameui::GameTextUI::useBigFont());
    EXPECT_TRUE(Shared<Preferences>().HasKey(gameui::GameTextUI::BIG_FONT_KEY));
    gameui::GameTextUI::SetUseBigFont(true);
    EXPECT_TRUE(gameui::GameTextUI::useBigFont());
    // The static setter is given no text box, so the font is chosen again before a size is read.
    TextBox().SetUseAsianFont(false);
    EXPECT_FLOAT_EQ(TextBox().context->fontSize, gameui::GameTextUI::bigFontSize);
    TextBox().SetUseAsianFont(true);
    EXPECT_TRUE(TextBox().useAsianFont());
    EXPECT_FLOAT_EQ(TextBox().context->fontSize, gameui::GameTextUI::asianBigFontSize);
}

TEST_F(GameUiTest, EveryLineOfTheSampleFitsTheTextBoxAtEitherSizeInEitherLanguage) {
    struct Language {
        const char* scripts;
        bool asian;
        const char* name;
    };
    for (const Language& language :
         {Language{"assets/scripts", false, "Arthur"}, Language{"localized/ja/scripts", true, "アーサー"}}) {
        for (const bool big : {false, true}) {
            gameui::GameTextUI::SetUseBigFont(big);
            TextBox().SetUseAsianFont(language.asian);
            // Without best fit, a Japanese line that is too long cannot shrink and shows up as
            // truncated.
            TextBox().SetUseBestFit(!language.asian);
            const std::filesystem::path folder = ProgramFolder() / "sample" / language.scripts;
            for (const auto& file : std::filesystem::directory_iterator(folder)) {
                const engine::Script script = engine::CommandParser::Parse(ReadTextFile(file.path()));
                for (const auto& command : script.Commands()) {
                    // The kind is checked first because the cast below is unchecked.
                    if (command->Kind() != engine::CommandKind::CONTENT) {
                        continue;
                    }
                    const auto& line = static_cast<const engine::ContentCommand&>(*command);
                    // The placeholder is replaced by a real name, so the measured length is that
                    // of a line as it is read.
                    TextBox().SetContext(ReplaceAll(line.Text, "[name]", language.name), false, 0.01f);
                    EXPECT_FALSE(TextBox().context->DrawnLayout()->IsTruncated())
                        << file.path().filename() << " line " << line.Id << (big ? " large" : " normal");
                }
            }
        }
    }
}

TEST_F(GameUiTest, TheLinesShowAtTheChosenSizeAndOnlyALineThatDoesNotFitShrinks) {
    struct Case {
        bool asian;
        bool big;
        float size;
    };
    // As a chapter starts: the Asian font goes without best fit.
    const auto chapterStart = [](const Case& c) {
        gameui::GameTextUI::SetUseBigFont(c.big);
        TextBox().SetUseAsianFont(c.asian);
        TextBox().SetUseBestFit(!c.asian);
    };
    for (const Case& c : {Case{false, false, 30}, Case{false, true, 34}, Case{true, false, 25}, Case{true, true, 28}}) {
        chapterStart(c);
        TextBox().SetContext("The lamp was still warm.", false, 0.01f);
        EXPECT_FLOAT_EQ(TextBox().context->DrawnFontSize(), c.size) << c.asian << c.big;
    }

    chapterStart({false, true, 34});
    std::string passage;
    // Each sentence has 40 characters, so five copies reach 200 and end the loop.
    while (passage.size() < 200) {
        passage += "The keeper's log is to be read in full. ";
    }
    Manager().ChangeText(passage, true);
    RunFrames(3);
    ASSERT_TRUE(TextBox().TypeWriting());
    // The untyped rest is laid out too, so the size is already that of the whole passage after a
    // few frames.
    const float typing = TextBox().context->DrawnFontSize();
    EXPECT_LT(typing, 34.0f) << "the whole line does not fit at the large size";
    TextBox().CompleteTypeAnimation();
    EXPECT_FLOAT_EQ(TextBox().context->DrawnFontSize(), typing) << "the line keeps its size once typed";
    EXPECT_FALSE(TextBox().context->DrawnLayout()->IsTruncated());

    // A short line after the shrunken one must return to the full size.
    Manager().ChangeText("Nobody else had been there.", true);
    RunFrames(3);
    EXPECT_FLOAT_EQ(TextBox().context->DrawnFontSize(), 34.0f);
}

}  // namespace
}  // namespace quillora::test
