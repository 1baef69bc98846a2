/*
 * Fits a widget to the window's unobscured area by turning that area into anchor fractions, and
 * leaves canvases drawn with a camera alone.
 */
#include "platform/widgets/safe_area.h"

#include "platform/device/window.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"

namespace quillora::inline platform {

void SafeArea::Describe(ComponentType<SafeArea>&) {}
REGISTER_COMPONENT(SafeArea, Component);

void SafeArea::Apply() {
    const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>();
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (!rect || !canvas || canvas->camera) {
        return;
    }
    const Window& window = Shared<Window>();
    // The fractions below divide by the window's size, so it must not be zero.
    if (window.Width() <= 0 || window.Height() <= 0) {
        return;
    }
    const Rect safe = window.SafeArea();
    // In a window 1000 wide, a safe span from 50 to 950 gives anchors 0.05 and 0.95.
    rect->SetAnchors(safe.min / window.Size(), safe.max / window.Size());
    rect->SetSizeDelta(Vec2(0.0f));
    rect->SetAnchoredPosition(Vec2(0.0f));
}

}  // namespace quillora::inline platform
