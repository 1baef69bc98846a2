/*
 * Scales a panel down evenly until it fits its canvas less the margin, and back up to at most full
 * size when there is room.
 */
#include "ui/widgets/panel_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"

namespace quillora::ui {
namespace {

/// Smaller changes are left alone, so that rounding in the layout never makes the panel jitter.
constexpr float SETTLED = 0.002f;

}  // namespace

void PanelFit::Describe(ComponentType<PanelFit>& type) {
    type.Field("margin", &PanelFit::margin);
}
REGISTER_COMPONENT(PanelFit, Component);

void PanelFit::OnLateUpdate() {
    const Handle<RectTransform> own = Owner().GetComponent<RectTransform>();
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    const Handle<RectTransform> screen = canvas ? canvas->Owner().GetComponent<RectTransform>() : nullptr;
    if (!own || !screen) {
        return;
    }
    const Vec2 size = own->Size();
    const Vec2 room = screen->Size() - 2.0f * margin;
    // Sizes of zero or less would make the divisions below meaningless, so the scale is left as it
    // was.
    if (size.x <= 0.0f || size.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) {
        return;
    }
    // A 600 by 1000 panel on a 1280 by 720 canvas with margin 24 has 1232 by 672 of room, so the
    // scale is 0.672.
    const float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    if (std::abs(scale - Owner().LocalScale().x) > SETTLED) {
        Owner().SetLocalScale(Vec3(scale, scale, 1.0f));
    }
}

}  // namespace quillora::ui
