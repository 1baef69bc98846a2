#pragma once

#include <optional>

#include "platform/widgets/selectable.h"

namespace quillora::inline platform {

/// The way in which a slider or a scroll bar grows.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr bool IsHorizontal(SlideDirection direction) {
    return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
}

/// Whether the value grows towards the left or the bottom.
constexpr bool IsReversed(SlideDirection direction) {
    return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
}

/// What a slider and a scroll bar have in common: a value along a track that grows in one direction, which the control
/// constrains in its own way and shows by placing its parts through their anchors.
class SlideControl : public Selectable, public BeginDragHandler, public DragHandler {
public:
    float Value() const { return m_value; }
    /// Constrained as the control demands; onValueChanged hears only of a real change.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

    SlideDirection direction = SlideDirection::LeftToRight;
    Handle<RectTransform> handleRect;

    Signal<float> onValueChanged;

protected:
    bool IsHorizontal() const { return platform::IsHorizontal(direction); }
    bool IsReversed() const { return platform::IsReversed(direction); }
    void Set(float value, bool notify);
    virtual float Constrain(float value) const = 0;
    /// Moves the parts to where the value stands.
    virtual void Place() = 0;
    /// Where `screen` lies along `area`'s length, from 0 at the start of the direction to 1 at its end, and beyond
    /// outside the area; empty when the area has no length or no canvas.
    std::optional<float> Along(const RectTransform& area, Vec2 screen) const;

    float m_value = 0.0f;
};

}  // namespace quillora::inline platform
