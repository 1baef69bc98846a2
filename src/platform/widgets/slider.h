#pragma once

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

/// A value between two bounds that the user sets by dragging a handle, by clicking beside it, or with the arrow keys
/// while it is selected. The fill stretches from the start to the value, and the handle stands at the value; both
/// are placed through their anchors, in their parents' rectangles.
class Slider : public Selectable, public BeginDragHandler, public DragHandler {
public:
    static void Describe(ComponentType<Slider>& type);

    float Value() const { return m_value; }
    /// Clamped, and rounded for whole numbers; onValueChanged hears only of a real change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// From 0 at the start to 1 at the end.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

    SlideDirection direction = SlideDirection::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    /// How far an arrow key moves it, as a part of the range; whole numbers move by at least 1.
    float keyStep = 0.1f;

    Signal<float> onValueChanged;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool IsHorizontal() const { return platform::IsHorizontal(direction); }
    bool IsReversed() const { return platform::IsReversed(direction); }
    /// The rectangle in which the handle slides: the handle's parent, or else the fill's.
    Handle<RectTransform> SlideArea() const;
    void SetFromPointer(const PointerEvent& event);
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void Place();
    void HandleKeys();

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    /// From the handle's centre to where the pointer took it, in screen pixels, so that the handle does not jump
    /// under the finger.
    Vec2 m_grabOffset{};
};

}  // namespace quillora::inline platform
