/*
 * Ties a drawable widget to its rectangle, to the canvas that draws it and to the layout.
 * Enabling, disabling and SetVerticesDirty all lead to SetLayoutDirty, which marks the rectangle
 * for a rebuild. Hit tests go through the drawing canvas, which turns the screen point into the
 * rectangle's units.
 */
#include "platform/widgets/graphic.h"

#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/layout.h"

namespace quillora::inline platform {

void Graphic::Describe(ComponentType<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
REGISTER_COMPONENT(Graphic, Renderer);
REGISTER_COMPONENT(HitTarget, Graphic);

Handle<RectTransform> Graphic::Rectangle() const {
    return Owner().GetComponent<RectTransform>();
}

Handle<Canvas> Graphic::OwningCanvas() const {
    const Handle<Canvas> nearest = Owner().GetComponentInParent<Canvas>();
    // The nearest canvas may itself be drawn by one above it, so DrawingCanvas has the last word.
    return nearest ? Handle<Canvas>(nearest->DrawingCanvas()) : nullptr;
}

void Graphic::SetVerticesDirty() {
    // What is drawn is worked out afresh every frame; only a measured size can be stale.
    SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
    if (const Handle<RectTransform> rect = Rectangle()) {
        LayoutRebuilder::MarkForRebuild(*rect);
    }
}

bool Graphic::HitsScreenPoint(Vec2 screen) const {
    const Handle<RectTransform> rect = Rectangle();
    const Handle<Canvas> canvas = OwningCanvas();
    if (!rect || !canvas) {
        return false;
    }
    const std::optional<Vec2> local = canvas->ScreenToLocal(*rect, screen);
    // An edge-on rectangle gives no local point and is not hit.
    return local && rect->LocalRect().Contains(*local);
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

}  // namespace quillora::inline platform
