/*
 * Turns pointer presses, drags, typed text, input method composition and key strokes into changes
 * of one editing state, m_editing, and shows that state through a text component and a caret
 * object created for as long as the field is focused. Selection drives focus: OnSelect starts the
 * editing and OnDeselect ends it, and both calls can be repeated without harm. While focused,
 * OnUpdate feeds the frame's events to m_editing, Refresh copies the result to the text component
 * and the placeholder, and OnLateUpdate then scrolls the text and lays the caret over it. Offsets
 * come in two kinds, into the stored text and into the displayed text, and ToDisplay and
 * FromDisplay must stand between m_editing and any layout.
 */
#include "platform/widgets/input_field.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/device/window.h"
#include "platform/render/text/text_layout.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/text.h"

namespace quillora::inline platform {
namespace {

/// Where the lines of a laid-out text begin, as offsets, top to bottom.
std::vector<size_t> LineStarts(const TextLayout& layout) {
    // The layout is asked only for its number of lines and its total height, so the lines are
    // taken to be equally high. The max keeps a layout without lines from dividing by zero.
    const int count = layout.LineCount();
    const float lineHeight = layout.Size().y / static_cast<float>(std::max(count, 1));
    std::vector<size_t> starts;
    starts.reserve(static_cast<size_t>(count));
    for (int line = 0; line < count; ++line) {
        // A probe left of the text, at half the line's height, lands on the line's first offset.
        // With three lines in a height of 60 the probes are at y 10, 30 and 50.
        starts.push_back(layout.CaretAt({-1.0f, (static_cast<float>(line) + 0.5f) * lineHeight}));
    }
    // There is at least one start in the result, so callers may divide by its size and index its
    // first element.
    if (starts.empty()) {
        starts.push_back(0);
    }
    return starts;
}

/// The line on which a caret at `offset` stands: the last that begins at or before it.
int LineOf(const std::vector<size_t>& starts, size_t offset) {
    int line = 0;
    while (line + 1 < static_cast<int>(starts.size()) && starts[static_cast<size_t>(line) + 1] <= offset) {
        ++line;
    }
    return line;
}

/// The stretches of each line that a range of offsets covers, in the layout's units: x from the left, y down.
std::vector<Rect> RangeBoxes(const TextLayout& layout, size_t begin, size_t end) {
    std::vector<Rect> boxes;
    if (begin >= end) {
        return boxes;
    }
    // The range is cut at each line's bounds and gives one box for each line that it touches. With
    // starts 0 and 5 and a text of 9, the range 3 to 7 becomes 3 to 5 on the first line and 5 to 7
    // on the second.
    const std::vector<size_t> starts = LineStarts(layout);
    const float lineHeight = layout.Size().y / static_cast<float>(starts.size());
    for (size_t line = 0; line < starts.size(); ++line) {
        const size_t lineEnd = line + 1 < starts.size() ? starts[line + 1] : layout.PlainText().size();
        const size_t from = std::max(begin, starts[line]);
        const size_t to = std::min(end, lineEnd);
        if (from >= to) {
            continue;
        }
        // The end of a line that is not the last is also the start of the next, so its offset
        // alone does not say which line is meant. The right edge is therefore found by probing far
        // to the right at this line's own height.
        const float top = static_cast<float>(line) * lineHeight;
        // A range that runs on past the line's end reaches its last character.
        const float right = to == lineEnd && line + 1 < starts.size()
                                ? layout.CaretX(layout.CaretAt({1e6f, top + lineHeight * 0.5f}))
                                : layout.CaretX(to);
        boxes.push_back({{layout.CaretX(from), top}, {right, top + lineHeight}});
    }
    return boxes;
}

}  // namespace

// The text is loaded through SetValueWithoutNotify, so that filling the field from a template does
// not emit onValueChanged.
void InputField::Describe(ComponentType<InputField>& type) {
    type.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Property("text", &InputField::Value,
                  [](InputField& self, const std::string& text) { self.SetValueWithoutNotify(text); })
        .Field("characterLimit", &InputField::characterLimit)
        .Enum("contentType", &InputField::contentType,
              {"Standard", "Integer", "Decimal", "Alphanumeric", "Name", "Email", "Password"})
        .Enum("lineType", &InputField::lineType, {"SingleLine", "MultiLine"})
        .Field("readOnly", &InputField::readOnly)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretColor", &InputField::caretColor)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Method("SetValue", &InputField::SetValue);
}
REGISTER_COMPONENT(InputField, Selectable);

// The last step puts the text through the rules once more, now that the fields are loaded. It
// passes a copy, because Text() refers to the very string that SetText is about to replace.
void InputField::OnCreate() {
    Selectable::OnCreate();
    if (!textComponent) {
        Log::Error("The input field '{}' has no text component to show what is typed", Owner().Name());
    } else {
        // What the user types is shown as it is, tags and all.
        textComponent->richText = false;
        // The position is recorded before any scrolling. KeepCaretInView sets the text's position
        // as an offset from this one, so a later move of the text by other code is overwritten at
        // the next change of scroll.
        if (const Handle<RectTransform> rect = textComponent->Rectangle()) {
            m_textPosition = rect->AnchoredPosition();
        }
    }
    // The template may have given the text before the rules.
    SetValueWithoutNotify(std::string(m_editing.Text()));
}

// Disabling a focused field ends its editing like any other way of leaving it: the caret object is
// destroyed and onEndEdit is emitted.
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// The comparison is with the text after the rules, not with the argument, so a value that the
// rules reduce to what was already there emits nothing.
void InputField::SetValue(std::string_view text) {
    const std::string before = m_editing.Text();
    SetValueWithoutNotify(text);
    if (m_editing.Text() != before) {
        onValueChanged.Emit(m_editing.Text());
    }
}

// The rules go in before the text, since they decide what SetText keeps. A focused field stays
// focused, and m_textBeforeEditing is left alone, so Escape still goes back to the text from when
// the editing began.
void InputField::SetValueWithoutNotify(std::string_view text) {
    TakeRules();
    m_editing.SetText(text);
    Refresh();
}

// The rules are public fields without setters, so they are copied here before they are used, and a
// change made by code takes effect at the next edit or refresh. A negative limit becomes 0, which
// means none.
void InputField::TakeRules() {
    m_editing.characterLimit = std::max(characterLimit, 0);
    m_editing.contentType = contentType;
    m_editing.lineType = lineType;
    if (textComponent) {
        // A single line slides sideways instead of wrapping.
        textComponent->horizontalOverflow =
            lineType == LineType::SingleLine ? Text::HorizontalOverflow::Overflow : Text::HorizontalOverflow::Wrap;
    }
}

void InputField::ActivateInputField() {
    if (m_focused || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Set before SetSelected, which can lead back here through OnSelect; the second call then
    // returns at the guard above.
    m_focused = true;
    m_textBeforeEditing = m_editing.Text();
    // Activation selects the whole text, so that typing replaces it. When a press caused the
    // activation, OnPointerDown goes on to put the caret under the pointer instead.
    m_editing.SelectAll();
    if (Shared<PointerRouter>().Selected().Get() != &Owner()) {
        Shared<PointerRouter>().SetSelected(Owner());
    }
    // Without a text component there is no caret, but the field still takes typed text.
    if (textComponent && !m_caret) {
        // Just behind the text, so that a selection does not wash out its glyphs.
        Object& text = textComponent->Owner();
        Object& caretObject = Object::Create("Caret", text.Parent() ? text.Parent() : Handle<Object>(text));
        caretObject.SetLayer(text.Layer());
        if (text.Parent()) {
            // Taking the text's own index puts the caret object before the text among the
            // siblings, and so behind it when drawn.
            caretObject.SetSiblingIndex(text.SiblingIndex());
        }
        caretObject.AddComponent<RectTransform>();
        auto& caret = caretObject.AddComponent<InputCaret>();
        caret.raycastTarget = false;
        caret.field = *this;
        m_caret = caret;
        // Laid over the text at once, rather than at the next late update, so that the caret does
        // not start out in the wrong place.
        FollowText();
    }
    RestartBlink();
    PlaceInputMethod();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    // Cleared first, because SetSelected below can lead back here through OnDeselect. The guard
    // then stops the second call, and onEndEdit is emitted once.
    m_focused = false;
    // Text that the input method has not yet committed is dropped, not kept.
    if (!m_editing.Composition().empty()) {
        m_editing.SetComposition({});
    }
    // Setting the caret where it already stands, without extending, drops the selection.
    m_editing.SetCaret(m_editing.Caret());
    if (m_caret) {
        Destroy(Handle<Object>(m_caret->Owner()));
    }
    m_caret = nullptr;
    // A field can be disabled while the runtime shuts down, and then the window and the router are
    // left alone. The router's selection is cleared only if it is still this field, so that one
    // which has already moved elsewhere is kept.
    if (Runtime::Exists() && !Runtime::Current().IsShuttingDown()) {
        Shared<Window>().StopTextInput();
        if (Shared<PointerRouter>().Selected().Get() == &Owner()) {
            Shared<PointerRouter>().SetSelected({});
        }
    }
    Refresh();
    // Emitted last, when the field is already unfocused and redrawn, so that a listener may change
    // the value or activate the field again.
    onEndEdit.Emit(m_editing.Text());
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

// Gives nothing when there is no canvas, no text rectangle or no point on the canvas under the
// pointer. FromDisplay is needed because what is shown can differ from what is stored, as with a
// password or a running composition.
std::optional<size_t> InputField::OffsetAt(Vec2 screen) const {
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (!canvas || !textComponent || !textComponent->Rectangle()) {
        return {};
    }
    const std::optional<Vec2> local = canvas->ScreenToLocal(*textComponent->Rectangle(), screen);
    if (!local) {
        return {};
    }
    // The rectangle's y runs up and the layout's runs down from its origin. With the origin at
    // (-50, 20), the local point (-30, 5) is (20, 15) in the layout.
    const Vec2 origin = textComponent->LayoutOrigin();
    const size_t shown = textComponent->DrawnLayout()->CaretAt({local->x - origin.x, origin.y - local->y});
    return m_editing.FromDisplay(shown);
}

void InputField::OnPointerDown(PointerEvent& event) {
    // The base class goes first, as its handling of the press can select the field and so focus
    // it; the check below then lets the same press place the caret.
    Selectable::OnPointerDown(event);
    if (!m_focused || event.button != MouseButton::Left) {
        return;
    }
    // The offset is found while the composition is still part of the displayed text, as that is
    // what the user pointed at. Only then is the composition dropped.
    if (const std::optional<size_t> offset = OffsetAt(event.position)) {
        m_editing.SetComposition({});
        m_editing.SetCaret(*offset, Input::ShiftHeld());
        RestartBlink();
        Refresh();
    }
}

void InputField::OnPointerClick(PointerEvent&) {
    // The press has placed the caret; a click needs only to be taken, so that it goes no further up.
}

void InputField::OnBeginDrag(PointerEvent& event) {
    // A drag along a single line selects; one across it belongs to a list around the field.
    const Vec2 moved = glm::abs(event.position - event.pressPosition);
    // In a focused single line, a movement of (12, 5) selects and one of (5, 12) goes to the
    // parent; equal parts stay here. In several lines a drag in any direction selects.
    if (!m_focused || (m_editing.lineType == LineType::SingleLine && moved.y > moved.x)) {
        event.PassToParent();
    }
}

void InputField::OnDrag(PointerEvent& event) {
    if (!m_focused) {
        return;
    }
    if (const std::optional<size_t> offset = OffsetAt(event.position)) {
        // Extending keeps the other end of the selection where the press put it.
        m_editing.SetCaret(*offset, true);
        RestartBlink();
        Refresh();
    }
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (m_focused) {
        HandleInput();
    }
}

void InputField::HandleInput() {
    TakeRules();
    for (const InputEvent& input : Input::Events()) {
        // An earlier event in the same list, such as Return or Escape, or a listener to
        // onValueChanged, may have ended the editing. The remaining events are then not typed into
        // this field.
        if (!m_focused) {
            return;
        }
        switch (input.type) {
            case InputEvent::Type::Text:
                // Committed text takes the composition's place, so the composition goes first. If
                // nothing is inserted, Refresh still has to remove it from the display.
                m_editing.SetComposition({});
                if (!readOnly && m_editing.Insert(input.text)) {
                    Changed();
                } else {
                    Refresh();
                }
                break;
            case InputEvent::Type::Composition:
                if (!readOnly) {
                    m_editing.SetComposition(input.text);
                    Refresh();
                }
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyRepeat:
                // While the input method composes, the keys are its own.
                if (m_editing.Composition().empty() && HandleKey(input)) {
                    RestartBlink();
                }
                break;
            default:
                break;
        }
    }
}

// Returns whether the key was taken, which restarts the blinking. Cases that leave a switch by
// break have moved the caret or the selection and share the Refresh after it; edits refresh
// through Changed.
bool InputField::HandleKey(const InputEvent& key) {
    const bool secret = m_editing.contentType == ContentType::Password;
    if (key.control) {
        switch (key.key) {
            case Key::A:
                m_editing.SelectAll();
                break;
            case Key::C:
                // A password is neither copied nor cut, so that its text does not reach the
                // clipboard. The key still counts as taken.
                if (!secret && m_editing.HasSelection()) {
                    Shared<Window>().SetClipboard(std::string(m_editing.SelectedText()));
                }
                return true;
            case Key::X:
                if (!secret && !readOnly && m_editing.HasSelection()) {
                    Shared<Window>().SetClipboard(m_editing.CutSelection());
                    Changed();
                }
                return true;
            case Key::V:
                if (!readOnly && m_editing.Insert(Shared<Window>().Clipboard())) {
                    Changed();
                }
                return true;
            // With control held, keys other than these four do nothing, the arrows, Home and End
            // included.
            default:
                return false;
        }
        Refresh();
        return true;
    }
    const bool multiLine = m_editing.lineType == LineType::MultiLine;
    switch (key.key) {
        case Key::Backspace:
            if (!readOnly && m_editing.DeleteBackward()) {
                Changed();
            }
            return true;
        case Key::Delete:
            if (!readOnly && m_editing.DeleteForward()) {
                Changed();
            }
            return true;
        case Key::Left:
        case Key::Right:
            m_editing.StepCaret(key.key == Key::Right, key.shift);
            break;
        case Key::Home:
        case Key::End: {
            // The start or end of the line, in several lines.
            const std::string& text = m_editing.Text();
            size_t offset = key.key == Key::Home ? 0 : text.size();
            // Lines here are those between newline characters, not those made by wrapping. In
            // "ab\ncde" with the caret at 5, Home finds the newline at 2 and goes to 3, and End
            // finds none and goes to 6.
            if (multiLine) {
                // At offset 0 the subtraction would wrap round to the largest value, and rfind
                // would search the whole text and could find a newline after the caret.
                const size_t before =
                    m_editing.Caret() == 0 ? std::string::npos : text.rfind('\n', m_editing.Caret() - 1);
                const size_t after = text.find('\n', m_editing.Caret());
                offset = key.key == Key::Home ? (before == std::string::npos ? 0 : before + 1)
                                              : (after == std::string::npos ? text.size() : after);
            }
            m_editing.SetCaret(offset, key.shift);
            break;
        }
        case Key::Up:
        case Key::Down: {
            if (!multiLine || !textComponent) {
                return false;
            }
            // Up and Down go by the lines as laid out, wrapped ones included, so the caret is
            // converted to a displayed offset and the result back to a stored one.
            const std::shared_ptr<const TextLayout> layout = textComponent->DrawnLayout();
            const std::vector<size_t> starts = LineStarts(*layout);
            const size_t shown = m_editing.ToDisplay(m_editing.Caret());
            const int line = LineOf(starts, shown) + (key.key == Key::Down ? 1 : -1);
            // Up from the first line goes to the start of the text, and Down from the last line to
            // its end.
            if (line < 0 || line >= static_cast<int>(starts.size())) {
                m_editing.SetCaret(line < 0 ? 0 : m_editing.Text().size(), key.shift);
            } else {
                const float lineHeight = layout->Size().y / static_cast<float>(starts.size());
                const size_t target =
                    layout->CaretAt({layout->CaretX(shown), (static_cast<float>(line) + 0.5f) * lineHeight});
                m_editing.SetCaret(m_editing.FromDisplay(target), key.shift);
            }
            break;
        }
        case Key::Return:
            if (multiLine) {
                if (!readOnly && m_editing.Insert("\n")) {
                    Changed();
                }
                return true;
            }
            DeactivateInputField();
            return true;
        case Key::Escape:
            // The restored text is announced before the editing ends, so onValueChanged comes
            // before onEndEdit and both carry the old text. If nothing had changed, only onEndEdit
            // is emitted.
            if (m_editing.Text() != m_textBeforeEditing) {
                m_editing.SetText(m_textBeforeEditing);
                onValueChanged.Emit(m_editing.Text());
            }
            DeactivateInputField();
            return true;
        default:
            return false;
    }
    Refresh();
    return true;
}

// The display is brought up to date before the listeners run, so that they find the text component
// and the placeholder in step with the value they are given.
void InputField::Changed() {
    Refresh();
    onValueChanged.Emit(m_editing.Text());
}

void InputField::Refresh() {
    TakeRules();
    // A composition counts as text, so the placeholder disappears as soon as the input method
    // begins, before anything is committed.
    const bool empty = m_editing.Text().empty() && m_editing.Composition().empty();
    if (textComponent) {
        const std::string shown = m_editing.DisplayText();
        // Set only when it differs, so that a mere move of the caret leaves the text component
        // untouched.
        if (shown != textComponent->GetText()) {
            textComponent->SetText(shown);
        }
    }
    if (placeholder && placeholder->IsEnabled() != empty) {
        placeholder->SetEnabled(empty);
    }
    // This comes after the new text is set, because the place of the caret is read from the text's
    // layout.
    if (m_focused) {
        PlaceInputMethod();
    }
}

void InputField::RestartBlink() {
    m_blinkStart = Clock::RealTime();
}

bool InputField::CaretShown() const {
    if (!m_focused) {
        return false;
    }
    if (caretBlinkRate <= 0.0f) {
        return true;
    }
    // The caret is on for the first half of each period, so RestartBlink makes it visible at once.
    // At 0.85 blinks a second the period is about 1.18 seconds, with the caret on for the first
    // 0.59.
    const double period = 1.0 / caretBlinkRate;
    return std::fmod(Clock::RealTime() - m_blinkStart, period) < period * 0.5;
}

void InputField::OnLateUpdate() {
    Selectable::OnLateUpdate();
    // The order matters: scrolling moves the text, and FollowText then copies the new position to
    // the caret. The other way round, the caret would trail by a frame.
    KeepCaretInView();
    FollowText();
}

void InputField::KeepCaretInView() {
    const Handle<RectTransform> rect = textComponent ? textComponent->Rectangle() : Handle<RectTransform>();
    if (!rect || lineType != LineType::SingleLine || static_cast<int>(textComponent->alignment) % 3 != 0) {
        return;
    }
    const std::shared_ptr<const TextLayout> layout = textComponent->DrawnLayout();
    const float view = rect->Size().x;
    float scroll = m_scroll;
    // Without focus the line slides back to show its beginning.
    if (!m_focused) {
        scroll = 0.0f;
    } else {
        const float caret = layout->CaretX(m_editing.CompositionEndInDisplay());
        // Scrolls only as far as needed. With a view of 100, a caret 2 wide and a scroll of 0, a
        // caret at 130 passes 98 and the scroll becomes 32. If the caret then goes to 20, the
        // scroll drops to 20 and the caret stands at the left edge.
        if (caret - scroll > view - caretWidth) {
            scroll = caret - view + caretWidth;
        }
        scroll = std::min(scroll, caret);
    }
    // No empty room at the end while there is text before the start.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, layout->Size().x + caretWidth - view));
    if (scroll != m_scroll) {
        m_scroll = scroll;
        // Set from the recorded position rather than by moving the rectangle a step further, so
        // that errors do not add up.
        rect->SetAnchoredPosition(m_textPosition - Vec2(scroll, 0.0f));
    }
}

void InputField::FollowText() {
    const Handle<RectTransform> text = textComponent ? textComponent->Rectangle() : Handle<RectTransform>();
    const Handle<RectTransform> caret = m_caret ? m_caret->Rectangle() : Handle<RectTransform>();
    if (!text || !caret) {
        return;
    }
    // A sibling takes the text's placement; a child, below a text without a parent, fills it.
    const bool sibling = caret->Owner().Parent() == text->Owner().Parent();
    const Vec2 anchorMin = sibling ? text->AnchorMin() : Vec2(0.0f);
    const Vec2 anchorMax = sibling ? text->AnchorMax() : Vec2(1.0f);
    const Vec2 size = sibling ? text->SizeDelta() : Vec2(0.0f);
    const Vec2 position = sibling ? text->AnchoredPosition() : Vec2(0.0f);
    // The pivot must match as well, because InputCaret draws in its own rectangle with the text's
    // LayoutOrigin, which is right only while the two local spaces coincide. The comparison avoids
    // setting an unchanged rectangle in each frame.
    if (caret->AnchorMin() != anchorMin || caret->AnchorMax() != anchorMax || caret->Pivot() != text->Pivot() ||
        caret->SizeDelta() != size || caret->AnchoredPosition() != position) {
        caret->SetAnchors(anchorMin, anchorMax);
        caret->SetPivot(text->Pivot());
        caret->SetSizeDelta(size);
        caret->SetAnchoredPosition(position);
    }
}

void InputField::PlaceInputMethod() {
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (!canvas || !textComponent || !textComponent->Rectangle()) {
        // Typed text must come through all the same.
        Shared<Window>().StartTextInput({});
        return;
    }
    const std::shared_ptr<const TextLayout> layout = textComponent->DrawnLayout();
    // While the input method composes, its window belongs at the end of the composition, which is
    // not yet part of the stored text.
    const size_t shown = m_editing.CompositionEndInDisplay();
    const std::vector<size_t> starts = LineStarts(*layout);
    const float lineHeight = layout->Size().y / static_cast<float>(starts.size());
    const Vec2 origin = textComponent->LayoutOrigin();
    const float top = origin.y - static_cast<float>(LineOf(starts, shown)) * lineHeight;
    const Vec2 caretTop(origin.x + layout->CaretX(shown), top);
    const Object& text = textComponent->Owner();
    const Vec2 a = canvas->WorldToScreen(text.TransformPoint(Vec3(caretTop, 0.0f)));
    const Vec2 b = canvas->WorldToScreen(text.TransformPoint(Vec3(caretTop - Vec2(0.0f, lineHeight), 0.0f)));
    // The two ends of the caret may come out in either order on the screen, so the corners are
    // sorted by min and max. The added 1 gives the rectangle a width, as an upright caret has
    // none.
    Shared<Window>().StartTextInput({glm::min(a, b), glm::max(a, b) + Vec2(1.0f, 0.0f)});
}

void InputCaret::DrawWidget(const WidgetPaint& paint) {
    if (!field || !field->textComponent || !field->IsFocused()) {
        return;
    }
    const Text& text = *field->textComponent;
    const TextEditing& editing = field->Editing();
    const std::shared_ptr<const TextLayout> layout = text.DrawnLayout();
    const Vec2 origin = text.LayoutOrigin();
    // From the layout's units, y down from the text's top, to this rectangle's.
    const auto place = [&](const Rect& box) {
        // Flipping y swaps top and bottom, so the box's max.y gives the new min.y. With the origin
        // at (-50, 20), a box from (0, 0) to (30, 18) becomes one from (-50, 2) to (-20, 20).
        return Rect{{origin.x + box.min.x, origin.y - box.max.y}, {origin.x + box.max.x, origin.y - box.min.y}};
    };
    const float alpha = CanvasGroup::AlphaOf(Owner());
    const auto paintOf = [&](const Color& tint) { return Paint{.color = tint.WithAlpha(tint.a * alpha) * color}; };

    if (editing.HasSelection()) {
        // The selection is kept in stored offsets and the boxes are measured in the displayed
        // text, hence the conversion of both ends.
        for (const Rect& box : RangeBoxes(*layout, editing.ToDisplay(editing.SelectionBegin()),
                                          editing.ToDisplay(editing.SelectionEnd()))) {
            paint.list.AddQuad(paintOf(field->selectionColor), paint.transform, place(box));
        }
    }
    // Half the caret's width, but no less than one pixel, so that the underline does not vanish on
    // a small canvas. A caret 2 wide gives 1; at half a pixel to the unit it becomes 2.
    const float thickness = std::max(field->caretWidth * 0.5f, 1.0f / paint.pixelsPerUnit);
    if (!editing.Composition().empty()) {
        for (const Rect& box :
             RangeBoxes(*layout, editing.ToDisplay(editing.Caret()), editing.CompositionEndInDisplay())) {
            const Rect line = place(box);
            // The strip lies between one and two thicknesses above the line's bottom. With a
            // thickness of 1 and the bottom at 2, it reaches from 3 to 4.
            paint.list.AddQuad(paintOf(field->caretColor), paint.transform,
                               {{line.min.x, line.min.y + thickness}, {line.max.x, line.min.y + 2.0f * thickness}});
        }
    }
    // A selection hides the caret. During a composition the caret stands at the composition's end.
    if (field->CaretShown() && !editing.HasSelection()) {
        const size_t shown = editing.CompositionEndInDisplay();
        const std::vector<size_t> starts = LineStarts(*layout);
        const float lineHeight = layout->Size().y / static_cast<float>(starts.size());
        const float top = static_cast<float>(LineOf(starts, shown)) * lineHeight;
        // It starts at the boundary, so that it does not cover the character before it.
        const float x = layout->CaretX(shown);
        paint.list.AddQuad(paintOf(field->caretColor), paint.transform,
                           place({{x, top}, {x + field->caretWidth, top + lineHeight}}));
    }
}

}  // namespace quillora::inline platform
