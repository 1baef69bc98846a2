#pragma once

#include "platform/render/draw_list.h"

namespace quillora::inline platform {

class Graphic;

/// A component that limits where the widgets below its object are drawn and can be hit: the masks.
class ClipSource {
public:
    virtual ~ClipSource() = default;
    /// Narrows `clip` for what lies below; `toPixels` leads from its object's units to the target's pixels.
    virtual void ApplyClip(ClipRegion& clip, const Mat4& toPixels) = 0;
    /// Whether a screen point falls where the widgets below may be hit.
    virtual bool PassesPointer(Vec2 screen) const = 0;
    /// Whether this Graphic of the same object is drawn.
    virtual bool ShowsGraphic(const Graphic&) const { return true; }
};

}  // namespace quillora::inline platform
