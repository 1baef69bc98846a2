/*
 * Switches tab contents by index, and couples a slider with a scroll bar. SwitchTab does the work
 * for both the button clicks and the start and enable hooks, which pass it the stored tabIndex, so
 * the last chosen tab comes back when the object is enabled again.
 */
#include "ui/widgets/tab_manager.h"

#include "platform/animation/animator.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scrollbar.h"
#include "platform/widgets/slider.h"

namespace quillora::ui {

void TabManager::Describe(ComponentType<TabManager>& type) {
    type.Field("tabs", &TabManager::tabs)
        .Field("contents", &TabManager::contents)
        .Field("tabIndex", &TabManager::tabIndex)
        .Method("SwitchTab", &TabManager::SwitchTab);
}
REGISTER_COMPONENT(TabManager, Component);

void TabManager::SwitchTab(int index) {
    tabIndex = index;
    for (int i = 0; i < std::ssize(tabs); ++i) {
        // There may be fewer contents than tabs, and either list may hold empty handles; the tab's
        // animator is still told. An index that matches no tab turns off the content of all tabs.
        if (i < std::ssize(contents) && contents[i]) {
            contents[i]->SetActive(i == index);
        }
        if (const Handle<Animator> animator = tabs[i] ? tabs[i]->Owner().GetComponent<Animator>() : nullptr) {
            animator->SetBool("active", i == index);
        }
    }
}

void TabManager::OnStart() {
    for (int i = 0; i < std::ssize(tabs); ++i) {
        if (tabs[i]) {
            // The index is captured by value, so a button keeps its own number after the loop has
            // moved on.
            tabs[i]->onClick.Connect(*this, [this, i] { SwitchTab(i); });
        }
    }
    SwitchTab(tabIndex);
}

void SliderValToScroll::Describe(ComponentType<SliderValToScroll>& type) {
    type.Field("slider", &SliderValToScroll::slider).Field("targetScrollBar", &SliderValToScroll::targetScrollBar);
}
REGISTER_COMPONENT(SliderValToScroll, Component);

void SliderValToScroll::OnCreate() {
    if (slider && targetScrollBar) {
        slider->onValueChanged.Connect(*this, [this](float value) {
            // Checked again at call time, since the bar may be gone by then.
            if (targetScrollBar) {
                targetScrollBar->SetValue(value);
            }
        });
    }
}

void SliderValToScroll::OnDrag(PointerEvent& /*event*/) {
    if (slider && targetScrollBar) {
        slider->SetValue(targetScrollBar->Value());
    }
}

REGISTER_COMPONENT(InvisibleImage, HitTarget);
REGISTER_COMPONENT(ScrollViewManager, Component);
REGISTER_COMPONENT(TextEffects, Component);
REGISTER_COMPONENT(TestCompression, Component);

}  // namespace quillora::ui
