/*
 * Drives a text field with synthetic keys, typed text, pointer clicks and input-method
 * compositions, and checks its value, shown text, selection and pixels. The fixture builds one
 * field from a template and connects two listeners that append to lists, so a test can check both
 * what was reported and how often. The helpers run frames after sending an event, so that the
 * checks that follow see the field updated. Typing reaches the field only while it has focus, so a
 * test first clicks or activates it.
 */
#include "platform/widgets/input_field.h"

#include "platform/scene/template.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/text.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

/// A field of 180 x 36 in the middle of the window, from x = 10 to 190 and y = 82 to 118, whose text area begins at
/// x = 18.
class InputFieldTest : public WidgetTest {
protected:
    InputFieldTest() {
        // The text area is 16 narrower than the field, so it spans x = 18 to 182. A blink rate of
        // 0 keeps the caret checks from depending on the moment at which a screenshot is taken.
        AddResource("Field.xml", R"(<Widget anchorMin="0.5" anchorMax="0.5" sizeDelta="180 36">
            <Image color="#F4ECD8"/>
            <InputField textComponent="Text Area/Text" placeholder="Text Area/Placeholder" caretBlinkRate="0"/>
            <Widget name="Text Area" anchorMin="0" anchorMax="1" sizeDelta="-16 -8">
                <RectMask2D/>
                <Widget name="Placeholder" anchorMin="0" anchorMax="1" sizeDelta="0">
                    <Text text="Your name" fontSize="18" color="#8A8A8A" fontStyle="Italic" alignment="MiddleLeft"/>
                </Widget>
                <Widget name="Text" anchorMin="0" anchorMax="1" sizeDelta="0">
                    <Text fontSize="18" color="#1B2238" alignment="MiddleLeft"/>
                </Widget>
            </Widget>
        </Widget>)");
        field = Instantiate("Field", Root())->GetComponent<InputField>();
        field->onValueChanged.Connect(*field, [this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.Connect(*field, [this](const std::string& text) { ended.push_back(text); });
        RunFrames();
    }

    // The frames run between the press and the release, so the key is still down while the field
    // handles it.
    static void Press(Key key, SyntheticInput::Modifiers modifiers = {}) {
        SyntheticInput::PressKey(key, modifiers);
        RunFrames();
        SyntheticInput::ReleaseKey(key);
    }

    static void Type(std::string_view text) {
        SyntheticInput::TypeText(text);
        RunFrames();
    }

    /// How many pixels of the area differ from the field's background.
    static int InkIn(const Bitmap& screen, const Rect& area) {
        int ink = 0;
        // The far edges are left out: an area from x = 18 to 100 covers the columns 18 to 99.
        for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
            for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
                ink += testing::Matches(IsColor("#F4ECD8", 24))(screen.At(x, y)) ? 0 : 1;
            }
        }
        return ink;
    }

    /// Where on the screen the caret stands before this byte offset of the text.
    Vec2 ScreenAt(size_t offset) const {
        // The offset counts UTF-8 bytes of the shown text, not characters. Only x is worked out,
        // from the text's own units through the world to the screen; y is fixed at 100, the middle
        // of the field.
        const Text& text = *field->textComponent;
        return {canvas->WorldToScreen(text.Owner().TransformPoint(Vec3(text.CaretX(offset), 0.0f, 0.0f))).x, 100.0f};
    }

    Handle<InputField> field;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, AClickFocusesItForTypingAndReturnEndsTheEditing) {
    EXPECT_TRUE(field->placeholder->IsEnabled());
    EXPECT_GT(InkIn(Screenshot("input_placeholder"), {{18, 90}, {100, 110}}), 20)
        << "the placeholder shows while it is empty";
    Type("lost");
    EXPECT_EQ(field->Value(), "") << "nothing is typed into a field without focus";

    Click({100, 100});
    ASSERT_TRUE(field->IsFocused());
    Type("Лампа ");
    Type("ランプ");
    // Takes away one whole character, though it is three bytes long in UTF-8.
    Press(Key::Backspace);
    EXPECT_EQ(field->Value(), "Лампа ラン");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    const Bitmap typing = Screenshot("input_typing");
    const Vec2 caret = ScreenAt(field->Value().size());
    EXPECT_THAT(typing.At(static_cast<int>(caret.x) + 1, 100), IsColor("#323232", 30)) << "the caret after the text";

    Press(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    // A change for each character typed and the one deleted.
    ASSERT_EQ(changes.size(), 10U);
    // Six characters come first, so index 5 holds the text after the space; three more bring it to
    // index 8, and the deletion is the tenth change. The "lost" typed without focus has added
    // none.
    EXPECT_EQ(changes[5], "Лампа ");
    EXPECT_EQ(changes[8], "Лампа ランプ");
    EXPECT_EQ(ended, std::vector<std::string>{"Лампа ラン"});
    Type("x");
    EXPECT_EQ(field->Value(), "Лампа ラン");
}

TEST_F(InputFieldTest, ShiftArrowsCtrlAAndTheClipboardEditTheSelection) {
    field->SetValue("The lamp");
    // A click 20 to the right of the last character puts the caret at the end, offset 8, so four
    // steps to the left select exactly "lamp".
    Click(ScreenAt(8) + Vec2(20.0f, 0.0f));
    for (int i = 0; i < 4; ++i) {
        Press(Key::Left, {.shift = true});
    }
    EXPECT_EQ(field->Editing().SelectedText(), "lamp");
    Screenshot("input_selection");
    Press(Key::C, {.control = true});
    EXPECT_EQ(Shared<Window>().Clipboard(), "lamp");
    Press(Key::A, {.control = true});
    // Pasting replaces the selection, here the whole text, instead of adding to it.
    Press(Key::V, {.control = true});
    EXPECT_EQ(field->Value(), "lamp");
    Press(Key::Home);
    Press(Key::Right, {.shift = true});
    Press(Key::X, {.control = true});
    EXPECT_EQ(field->Value(), "amp");
    EXPECT_EQ(Shared<Window>().Clipboard(), "l");
}

TEST_F(InputFieldTest, APointerDragSelectsAndAClickElsewhereReleasesTheField) {
    field->SetValue("warm lamp");
    Click({100, 100});
    // The drag begins one pixel inside the first character and stops before offset 4, which leaves
    // the space out of the selection.
    Drag(ScreenAt(0) + Vec2(1.0f, 0.0f), ScreenAt(4));
    EXPECT_EQ(field->Editing().SelectedText(), "warm");
    // At y = 20 the click is well below the field, which begins at y = 82. Losing the focus this
    // way ends the editing and keeps the text.
    Click({100, 20});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"warm lamp"});

    Click({100, 100});
    Type("cold");
    Press(Key::Escape);
    EXPECT_EQ(field->Value(), "warm lamp") << "Escape brings back what was there";
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, TheInputMethodsCompositionShowsUnderlinedUntilItIsCommitted) {
    Click({100, 100});
    SyntheticInput::ComposeText("にほんご");
    RunFrames();
    EXPECT_EQ(field->Value(), "");
    EXPECT_EQ(field->textComponent->GetText(), "にほんご");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    const Bitmap composing = Screenshot("input_composing");
    // The underline runs under the composed characters, a little above the text's bottom.
    const Rect layout = {ScreenAt(0), ScreenAt(std::string_view("にほんご").size())};
    int underlined = 0;
    for (int y = 84; y < 100; ++y) {
        underlined += testing::Matches(IsColor("#323232", 20))(composing.At(static_cast<int>(layout.Center().x), y));
    }
    EXPECT_GT(underlined, 0);

    Press(Key::Backspace);
    EXPECT_EQ(field->textComponent->GetText(), "にほんご") << "keys belong to the input method while it composes";
    Type("日本語");
    EXPECT_EQ(field->Value(), "日本語");
    EXPECT_EQ(field->Editing().Composition(), "");
    EXPECT_EQ(changes.back(), "日本語") << "the composition itself is no change";
    // One change for each committed character; the composition and the Backspace during it have
    // added none.
    EXPECT_EQ(changes.size(), 3U);
}

TEST_F(InputFieldTest, RulesRefuseWhatDoesNotFit) {
    field->contentType = ContentType::Integer;
    field->characterLimit = 4;
    Click({100, 100});
    // The letters are refused, and so is a minus sign after digits. That leaves 1, 2, 3 and 4, and
    // the limit of four then turns the 5 away.
    Type("12ab-345");
    EXPECT_EQ(field->Value(), "1234");
    Press(Key::Escape);

    field->contentType = ContentType::Password;
    // A limit of 0 means no limit, so all six characters fit.
    field->characterLimit = 0;
    field->SetValue("secret");
    EXPECT_EQ(field->textComponent->GetText(), "••••••");
    Click({100, 100});
    Shared<Window>().SetClipboard("kept");
    Press(Key::A, {.control = true});
    Press(Key::C, {.control = true});
    EXPECT_EQ(Shared<Window>().Clipboard(), "kept") << "a password is never copied";

    field->contentType = ContentType::Standard;
    field->characterLimit = 3;
    field->SetValue("カタカナ");
    // The limit counts characters, not bytes: three are kept, which take nine bytes. It holds for
    // a value set from code as well as for typing.
    EXPECT_EQ(field->Value(), "カタカ");
    field->readOnly = true;
    Click({100, 100});
    Type("x");
    Press(Key::Backspace);
    EXPECT_EQ(field->Value(), "カタカ");

    AddResource("Blind.xml", R"(<Widget sizeDelta="100 30"><Image/><InputField/></Widget>)");
    const Handle<InputField> blind = Instantiate("Blind", Root())->GetComponent<InputField>();
    // Without a text component the field reports an error but can still be edited; it only has
    // nowhere to show the text.
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("'Blind' has no text component"));
    blind->ActivateInputField();
    Type("still works");
    EXPECT_EQ(blind->Value(), "still works");
}

TEST_F(InputFieldTest, ALongLineSlidesSidewaysToKeepTheCaretInSight) {
    field->SetValue("The lamp was still warm when she came back");
    Click({100, 100});
    Press(Key::End);
    RunFrames();
    const float end = ScreenAt(field->Value().size()).x;
    // The text area ends at x = 182, so the caret must stand near its right edge but not past it.
    EXPECT_GT(end, 150.0f);
    EXPECT_LT(end, 182.0f) << "the end of the text is in the field";
    const Bitmap slid = Screenshot("input_long_line");
    EXPECT_THAT(slid.At(static_cast<int>(end) + 1, 100), IsColor("#323232", 30));
    EXPECT_GT(InkIn(slid, {{18, 90}, {182, 110}}), 100) << "the field shows the text up to its end";

    Press(Key::Home);
    RunFrames();
    EXPECT_NEAR(ScreenAt(0).x, 18.0f, 1.0f);
    Press(Key::Return);
    RunFrames();
    EXPECT_NEAR(ScreenAt(0).x, 18.0f, 1.0f) << "released, it shows its start";
}

TEST_F(InputFieldTest, SeveralLinesTakeReturnAndTheArrowsMoveBetweenThem) {
    field->lineType = LineType::MultiLine;
    field->Owner().GetComponent<RectTransform>()->SetSizeDelta({180, 80});
    field->textComponent->alignment = Alignment::UpperLeft;
    Click({100, 100});
    Type("first");
    Press(Key::Return);
    Type("second");
    // In a field of several lines Return adds a line break and leaves the focus where it is.
    EXPECT_EQ(field->Value(), "first\nsecond");
    EXPECT_TRUE(field->IsFocused());
    Press(Key::Up);
    EXPECT_EQ(field->Editing().Caret(), 5U) << "up from the end of a longer line stops at the end of the shorter";
    Press(Key::Home);
    // Home has put the caret at offset 0, so one line down is offset 6, the start of "second". The
    // selection therefore takes in the line break.
    Press(Key::Down, {.shift = true});
    EXPECT_EQ(field->Editing().SelectedText(), "first\n");
    Screenshot("input_lines");
}

}  // namespace
}  // namespace quillora::test
