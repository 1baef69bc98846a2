/*
 * Limits what is drawn and what the pointer can hit below an object. Each ApplyClip intersects its
 * rectangle, rounded to whole pixels, into the ClipRegion it is handed, so successive calls can
 * only shrink the scissor. Mask also writes its sprite's texture and a shape in pixels there,
 * replacing those of an earlier call. PassesPointer goes by the rectangle alone and never looks at
 * the sprite.
 */
#include "platform/widgets/mask.h"

#include <cmath>

#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"

namespace quillora::inline platform {
namespace {

/// The upright box in pixels around a rectangle, on whole pixels.
Rect PixelBox(const Mat4& toPixels, const Rect& area) {
    const Rect box = TransformBounds(toPixels, area);
    return {glm::round(box.min), glm::round(box.max)};
}

void Narrow(ClipRegion& clip, const Rect& box) {
    // No scissor means no limit yet, so the first box is taken as it is. An empty result is
    // collapsed to zero size at its min corner, which leaves no negative width or height.
    clip.scissor = clip.scissor ? clip.scissor->Intersection(box) : box;
    if (clip.scissor->IsEmpty()) {
        clip.scissor = Rect{clip.scissor->min, clip.scissor->min};
    }
}

bool Covers(const Component& mask, Vec2 screen, const Edges& padding) {
    const Handle<RectTransform> rect = mask.Owner().GetComponent<RectTransform>();
    const Handle<Canvas> canvas = mask.Owner().GetComponentInParent<Canvas>();
    // With nothing to measure against, the point passes, so the objects below stay clickable.
    if (!rect || !canvas) {
        return true;
    }
    const std::optional<Vec2> local = canvas->ScreenToLocal(*rect, screen);
    const Rect area = rect->LocalRect();
    return local && Rect{area.min + padding.LeftBottom(), area.max - padding.RightTop()}.Contains(*local);
}

}  // namespace

void RectMask2D::Describe(ComponentType<RectMask2D>& type) {
    type.Field("padding", &RectMask2D::padding);
}
REGISTER_COMPONENT(RectMask2D, Component);

void RectMask2D::ApplyClip(ClipRegion& clip, const Mat4& toPixels) {
    if (const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>()) {
        const Rect area = rect->LocalRect();
        Narrow(clip, PixelBox(toPixels, {area.min + padding.LeftBottom(), area.max - padding.RightTop()}));
    }
}

bool RectMask2D::PassesPointer(Vec2 screen) const {
    return Covers(*this, screen, padding);
}

void Mask::Describe(ComponentType<Mask>& type) {
    type.Field("showMaskGraphic", &Mask::showMaskGraphic);
}
REGISTER_COMPONENT(Mask, Component);

void Mask::ApplyClip(ClipRegion& clip, const Mat4& toPixels) {
    const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const Rect area = rect->LocalRect();
    Narrow(clip, PixelBox(toPixels, area));
    const Handle<Image> image = Owner().GetComponent<Image>();
    const SpritePtr sprite = image && image->IsEnabled() ? image->ActiveSprite() : nullptr;
    // Without an enabled Image that has a sprite only the scissor is narrowed, and a mask set by
    // an earlier call stays.
    if (!sprite) {
        return;
    }
    clip.mask = sprite->texture;
    const Rect outer = TransformBounds(toPixels, area);
    if (image->type == Image::Type::Sliced && sprite->IsSliced()) {
        // Doubling the multiplier halves this value; the floor of 0.01 keeps a zero multiplier
        // from dividing by zero.
        const float unitsPerPixel =
            Image::UNITS_PER_SPRITE_UNIT / (sprite->pixelsPerUnit * std::max(image->pixelsPerUnitMultiplier, 0.01f));
        // Sliced in local units first; only then are the two boxes taken to pixels.
        NineSlice shape = NineSlice::Of(*sprite, area, unitsPerPixel);
        shape.outer = TransformBounds(toPixels, shape.outer);
        shape.inner = TransformBounds(toPixels, shape.inner);
        clip.maskShape = shape;
    } else {
        const Rect uv = sprite->UvRect();
        clip.maskShape = {outer, outer, uv, uv};
    }
}

bool Mask::PassesPointer(Vec2 screen) const {
    return Covers(*this, screen, {});
}

bool Mask::ShowsGraphic(const Graphic& graphic) const {
    // Compared by address, so the flag hides just the Image on this very object.
    return showMaskGraphic || &graphic != Owner().GetComponent<Image>().Get();
}

}  // namespace quillora::inline platform
