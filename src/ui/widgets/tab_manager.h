#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/pointer_events.h"

namespace quillora::inline platform {
class Button;
class Slider;
class Scrollbar;
}  // namespace quillora::inline platform

namespace quillora::ui {

/// A row of tab buttons that shows one content at a time: the content of the same index as the tab. Each tab's
/// animator hears whether it is the active one through its "active" flag.
class TabManager : public Component {
public:
    static void Describe(ComponentType<TabManager>& type);

    void SwitchTab(int index);

    std::vector<Handle<Button>> tabs;
    std::vector<Handle<Object>> contents;
    int tabIndex = 0;

protected:
    void OnEnable() override { SwitchTab(tabIndex); }
    void OnStart() override;
};

/// Keeps a slider and a scroll bar in step: moving the slider scrolls, dragging the view moves the slider.
class SliderValToScroll : public Component, public DragHandler {
public:
    static void Describe(ComponentType<SliderValToScroll>& type);

    void OnDrag(PointerEvent& event) override;

    Handle<Slider> slider;
    Handle<Scrollbar> targetScrollBar;

protected:
    void OnCreate() override;
};

/// A touch target that draws nothing, for a press anywhere over an area.
class InvisibleImage : public HitTarget {};

/// Marks for templates that name them; they do nothing of their own.
class ScrollViewManager : public Component {};
class TextEffects : public Component {};
class TestCompression : public Component {};

}  // namespace quillora::ui
