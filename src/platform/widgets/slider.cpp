/*
 * Turns pointer and key input into a value between two bounds, and shows it by moving anchors.
 * Presses and drags go through SetFromPointer, which measures the pointer along the slide area as
 * a part of its length; keys add a step to the value directly. Both ways end in the base's Set,
 * which constrains the value, calls Place and then notifies. A press has to come before its drag,
 * since it sets the grab offset that the drag subtracts.
 */
#include "platform/widgets/slider.h"

#include <cmath>

#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/pointer_router.h"

namespace quillora::inline platform {

void Slider::Describe(ComponentType<Slider>& type) {
    type.Enum("direction", &Slider::direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("keyStep", &Slider::keyStep)
        // Raw, whatever their order: OnCreate constrains the value once they are all read.
        .Field("minValue", &Slider::m_minValue)
        .Field("maxValue", &Slider::m_maxValue)
        .Field("wholeNumbers", &Slider::m_wholeNumbers)
        .Field("value", &Slider::m_value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}
REGISTER_COMPONENT(Slider, Selectable);

void Slider::OnCreate() {
    Selectable::OnCreate();
    // Silent, so that loading a slider does not reach the listeners of onValueChanged, even if the
    // value had to be clamped.
    Set(m_value, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero, so it counts as the start. Bounds in falling order work
    // too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return m_maxValue == m_minValue ? 0.0f : (m_value - m_minValue) / (m_maxValue - m_minValue);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(m_minValue + std::clamp(normalized, 0.0f, 1.0f) * (m_maxValue - m_minValue));
}

void Slider::SetRange(float min, float max) {
    m_minValue = min;
    m_maxValue = max;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    Set(m_value, true);
}

float Slider::Constrain(float value) const {
    // std::clamp needs its bounds in order, and a slider may run from a greater value to a smaller
    // one.
    value = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    return m_wholeNumbers ? std::round(value) : value;
}

Handle<RectTransform> Slider::SlideArea() const {
    if (handleRect) {
        return handleRect->ParentRect();
    }
    return fillRect ? fillRect->ParentRect() : Handle<RectTransform>();
}

void Slider::Place() {
    const int axis = IsHorizontal() ? 0 : 1;
    const float position = IsReversed() ? 1.0f - NormalizedValue() : NormalizedValue();
    if (fillRect) {
        Vec2 min = fillRect->AnchorMin();
        Vec2 max = fillRect->AnchorMax();
        // Only the component along the slide is written, so the anchors across it stay. At 0.25
        // reversed, the position is 0.75 and the fill spans 0.75 to 1.
        min[axis] = IsReversed() ? position : 0.0f;
        max[axis] = IsReversed() ? 1.0f : position;
        fillRect->SetAnchors(min, max);
    }
    if (handleRect) {
        Vec2 min = handleRect->AnchorMin();
        Vec2 max = handleRect->AnchorMax();
        min[axis] = max[axis] = position;
        handleRect->SetAnchors(min, max);
    }
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable() || event.button != MouseButton::Left) {
        return;
    }
    // Cleared first, or a press on the track would be shifted by the last grab.
    m_grabOffset = {};
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (handleRect && canvas) {
        const std::optional<Vec2> onHandle = canvas->ScreenToLocal(*handleRect, event.position);
        if (onHandle && handleRect->LocalRect().Contains(*onHandle)) {
            m_grabOffset =
                event.position -
                canvas->WorldToScreen(handleRect->Owner().TransformPoint(Vec3(handleRect->LocalRect().Center(), 0.0f)));
            // A press on the handle only notes the offset and leaves the value; the drag moves it.
            return;
        }
    }
    SetFromPointer(event);
}

void Slider::OnBeginDrag(PointerEvent& event) {
    // A drag across the slider belongs to the list around it.
    const Vec2 moved = glm::abs(event.position - event.pressPosition);
    // A move of (3, 10) on a horizontal slider is passed on; an equal move both ways stays here.
    if (IsHorizontal() ? moved.y > moved.x : moved.x > moved.y) {
        event.PassToParent();
    }
}

void Slider::OnDrag(PointerEvent& event) {
    if (IsInteractable() && event.button == MouseButton::Left) {
        SetFromPointer(event);
    }
}

void Slider::SetFromPointer(const PointerEvent& event) {
    const Handle<RectTransform> area = SlideArea();
    if (const std::optional<float> along = area ? Along(*area, event.position - m_grabOffset) : std::nullopt) {
        SetNormalizedValue(*along);
    }
}

void Slider::OnUpdate() {
    Selectable::OnUpdate();
    HandleKeys();
}

void Slider::HandleKeys() {
    if (!IsInteractable() || Shared<PointerRouter>().Selected().Get() != &Owner()) {
        return;
    }
    // Whole numbers do not use keyStep and go by exactly 1.
    const float step = m_wholeNumbers ? 1.0f : keyStep * (m_maxValue - m_minValue);
    const Key less = IsHorizontal() ? Key::Left : Key::Down;
    const Key more = IsHorizontal() ? Key::Right : Key::Up;
    for (const InputEvent& input : Input::Events()) {
        if (input.type != InputEvent::Type::KeyDown && input.type != InputEvent::Type::KeyRepeat) {
            continue;
        }
        // The value grows towards the end of the direction, so the arrow that points there adds.
        if (input.key == less || input.key == more) {
            // On RightToLeft, the Left key is not `more`, and false != true makes it add the step.
            const bool towardsEnd = (input.key == more) != IsReversed();
            SetValue(m_value + (towardsEnd ? step : -step));
        }
    }
}

}  // namespace quillora::inline platform
