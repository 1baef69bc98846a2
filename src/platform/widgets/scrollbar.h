#pragma once

#include "platform/widgets/slide_control.h"

namespace quillora::inline platform {

/// A bar whose handle shows which part of a longer content is in view, and moves it. The handle's length is `size`,
/// a part of the bar; its place is `value`, from 0 at the start to 1 at the end. A click beside the handle moves it
/// one handle's length towards the pointer.
class Scrollbar : public SlideControl {
public:
    static void Describe(ComponentType<Scrollbar>& type);

    float Size() const { return m_size; }
    void SetSize(float size);
    /// 0 or 1 let the value run freely; 2 and more make it jump between that many places.
    int NumberOfSteps() const { return m_numberOfSteps; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    /// Clamped to 0..1, and to the nearest step when there are steps.
    float Constrain(float value) const override;
    void Place() override;
    /// Where the pointer is along the bar's length, from 0 to 1, as the handle's start would stand there.
    std::optional<float> PointerAlong(Vec2 screen) const;

    float m_size = 0.2f;
    int m_numberOfSteps = 0;
    /// From the handle's start to where the pointer took it, as a part of the bar.
    std::optional<float> m_grab;
};

}  // namespace quillora::inline platform
