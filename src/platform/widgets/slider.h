#pragma once

#include "platform/widgets/slide_control.h"

namespace quillora::inline platform {

/// A value between two bounds that the user sets by dragging a handle, by clicking beside it, or with the arrow keys
/// while it is selected. The fill stretches from the start to the value, and the handle stands at the value; both
/// are placed through their anchors, in their parents' rectangles.
class Slider : public SlideControl {
public:
    static void Describe(ComponentType<Slider>& type);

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

    Handle<RectTransform> fillRect;
    /// How far an arrow key moves it, as a part of the range; whole numbers move by at least 1.
    float keyStep = 0.1f;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    /// The rectangle in which the handle slides: the handle's parent, or else the fill's.
    Handle<RectTransform> SlideArea() const;
    void SetFromPointer(const PointerEvent& event);
    /// Clamped to the range, and rounded for whole numbers.
    float Constrain(float value) const override;
    void Place() override;
    void HandleKeys();

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    /// From the handle's centre to where the pointer took it, in screen pixels, so that the handle does not jump
    /// under the finger.
    Vec2 m_grabOffset{};
};

}  // namespace quillora::inline platform
