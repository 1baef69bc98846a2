#pragma once

#include "platform/widgets/clip_source.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::inline platform {

/// Cuts what lies below its object to its rectangle, on whole pixels. It takes no Graphic, and nests: the cut is
/// what all of them share. A rectangle that is turned is cut to the upright box around it.
class RectMask2D : public Component, public ClipSource {
public:
    static void Describe(ComponentType<RectMask2D>& type);

    void ApplyClip(ClipRegion& clip, const Mat4& toPixels) override;
    bool PassesPointer(Vec2 screen) const override;

    /// Moves the cut inwards from the rectangle's sides, in its units.
    Edges padding;
};

/// Shows what lies below its object only where the Image on the same object is opaque: a rounded frame, a circle
/// for a portrait. Only the innermost Mask applies where they nest; each also cuts to its rectangle.
class Mask : public Component, public ClipSource {
public:
    static void Describe(ComponentType<Mask>& type);

    void ApplyClip(ClipRegion& clip, const Mat4& toPixels) override;
    bool PassesPointer(Vec2 screen) const override;
    bool ShowsGraphic(const Graphic& graphic) const override;

    /// Whether the image itself is drawn too, or only shapes what is below.
    bool showMaskGraphic = true;
};

}  // namespace quillora::inline platform
