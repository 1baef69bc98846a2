#pragma once

#include <string>

#include "platform/widgets/selectable.h"
#include "platform/widgets/text_editing.h"

namespace quillora::inline platform {

class Text;
class InputField;

/// Draws an input field's selection, caret and the underline of the input method's composition, just behind its text.
/// The field adds it while it has the keyboard.
class InputCaret : public Graphic {
public:
    void DrawWidget(const WidgetPaint& paint) override;
    bool HitsScreenPoint(Vec2) const override { return false; }

    Handle<InputField> field;
};

/// A box in which the user types one line or several. A click focuses it and places the caret; shift with the arrows,
/// a drag of the pointer or ctrl+A select; ctrl+C, ctrl+X and ctrl+V go through the clipboard. While the input
/// method composes, its text shows underlined at the caret. Return in a single line and a click elsewhere end the
/// editing and keep what was typed; Escape ends it and restores what was there before.
///
/// `textComponent` shows the text, and `placeholder` stands in its place while it is empty.
class InputField : public Selectable, public PointerClickHandler, public BeginDragHandler, public DragHandler {
public:
    static void Describe(ComponentType<InputField>& type);

    const std::string& Value() const { return m_editing.Text(); }
    /// As code sets it: within the limit and the line type, and told to onValueChanged only if it changed.
    void SetValue(std::string_view text);
    void SetValueWithoutNotify(std::string_view text);

    bool IsFocused() const { return m_focused; }
    /// Takes the keyboard, as a click does.
    void ActivateInputField();
    /// Gives the keyboard back and tells onEndEdit.
    void DeactivateInputField();

    /// The state of the editing, for the caret's drawing and for tests.
    const TextEditing& Editing() const { return m_editing; }
    /// Whether the caret is shown in this frame of its blinking.
    bool CaretShown() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    /// In UTF-16 units; 0 is none. These three hold for what is typed next, and for the next SetValue.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    /// Blinks a second; 0 keeps it on.
    float caretBlinkRate = 0.85f;
    /// In canvas units.
    float caretWidth = 2.0f;
    Color caretColor = Color::FromBytes(50, 50, 50);
    Color selectionColor = Color::FromBytes(168, 206, 255, 192);

    /// The text after every change by the user.
    Signal<std::string> onValueChanged;
    /// The text when the editing ends, however it ends.
    Signal<std::string> onEndEdit;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    /// Hands the fields' rules to the editing.
    void TakeRules();
    void HandleInput();
    bool HandleKey(const InputEvent& key);
    /// The text offset under a screen point.
    std::optional<size_t> OffsetAt(Vec2 screen) const;
    void Refresh();
    void Changed();
    void RestartBlink();
    /// Lays the caret's rectangle over the text's.
    void FollowText();
    /// Slides a single line that is longer than its room sideways, so that the caret stays in sight.
    void KeepCaretInView();
    /// Keeps the input method's window beside the caret.
    void PlaceInputMethod();

    TextEditing m_editing;
    bool m_focused = false;
    /// What Escape brings back.
    std::string m_textBeforeEditing;
    double m_blinkStart = 0.0;
    Handle<InputCaret> m_caret;
    /// Where the template placed the text, and how far it is slid left of that.
    Vec2 m_textPosition{};
    float m_scroll = 0.0f;
};

}  // namespace quillora::inline platform
