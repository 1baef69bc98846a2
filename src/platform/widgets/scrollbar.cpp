/*
 * Turns a value and a handle length, both from 0 to 1, into the handle's anchors, and turns
 * presses and drags back into values. The handle's start travels only over the part of the bar
 * that the handle leaves free, 1 - size, so every conversion between value and place uses that
 * factor. A press on the handle records a grab; without one, a drag goes to the parent.
 */
#include "platform/widgets/scrollbar.h"

#include <cmath>

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

void Scrollbar::Describe(ComponentType<Scrollbar>& type) {
    type.Enum("direction", &Scrollbar::direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("value", &Scrollbar::m_value)
        .Field("size", &Scrollbar::m_size)
        .Field("numberOfSteps", &Scrollbar::m_numberOfSteps)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Method("SetValue", &Scrollbar::SetValue);
}
REGISTER_COMPONENT(Scrollbar, Selectable);

void Scrollbar::OnCreate() {
    Selectable::OnCreate();
    m_size = std::clamp(m_size, 0.0f, 1.0f);
    Set(m_value, false);
}

void Scrollbar::SetSize(float size) {
    m_size = std::clamp(size, 0.0f, 1.0f);
    Place();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    m_numberOfSteps = std::max(steps, 0);
    Set(m_value, true);
}

float Scrollbar::Constrain(float value) const {
    // NaN would pass through a clamp, so anything not finite becomes 0 first.
    value = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    if (m_numberOfSteps > 1) {
        const float steps = static_cast<float>(m_numberOfSteps - 1);
        // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
        value = std::round(value * steps) / steps;
    }
    return value;
}

void Scrollbar::Place() {
    if (!handleRect) {
        return;
    }
    const int axis = IsHorizontal() ? 0 : 1;
    const float start = m_value * (1.0f - m_size);
    const float end = start + m_size;
    Vec2 min = handleRect->AnchorMin();
    Vec2 max = handleRect->AnchorMax();
    // Value 0.25 and size 0.2 span 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    min[axis] = IsReversed() ? 1.0f - end : start;
    max[axis] = IsReversed() ? 1.0f - start : end;
    handleRect->SetAnchors(min, max);
}

std::optional<float> Scrollbar::PointerAlong(Vec2 screen) const {
    const Handle<RectTransform> area = handleRect ? handleRect->ParentRect() : Handle<RectTransform>();
    return area ? Along(*area, screen) : std::nullopt;
}

void Scrollbar::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Cleared before any early return, so an old grab cannot steer a new drag.
    m_grab.reset();
    const std::optional<float> along = PointerAlong(event.position);
    if (!IsInteractable() || event.button != MouseButton::Left || !along) {
        return;
    }
    const float start = m_value * (1.0f - m_size);
    if (*along >= start && *along <= start + m_size) {
        m_grab = *along - start;
    } else if (m_size < 1.0f) {
        // One handle's length towards the pointer.
        const float page = m_size / (1.0f - m_size);
        SetValue(m_value + (*along < start ? -page : page));
    }
}

void Scrollbar::OnBeginDrag(PointerEvent& event) {
    if (!m_grab) {
        event.PassToParent();
    }
}

void Scrollbar::OnDrag(PointerEvent& event) {
    const std::optional<float> along = PointerAlong(event.position);
    if (!IsInteractable() || !m_grab || !along || m_size >= 1.0f) {
        return;
    }
    // Size 0.2, grab 0.05 and pointer 0.45 put the start at 0.4 and the value at 0.5.
    SetValue((*along - *m_grab) / (1.0f - m_size));
}

}  // namespace quillora::inline platform
