/*
 * Makes a sprite of a whole texture, and works out where the rim and the middle of a stretched
 * sprite lie, both in the drawing and in the texture.
 */
#include "platform/render/sprite.h"

namespace quillora::inline platform {

SpritePtr Sprite::Create(TexturePtr texture, Vec2 pivot, float pixelsPerUnit) {
    if (!texture) {
        return nullptr;
    }
    return std::make_shared<const Sprite>(
        Sprite{texture->Name(), texture, {Vec2(0.0f), texture->Size()}, pivot, pixelsPerUnit});
}

NineSlice NineSlice::Of(const Sprite& sprite, const Rect& area, float unitsPerPixel) {
    const Vec2 total = sprite.border.Total();
    for (const int axis : {0, 1}) {
        if (total[axis] > 0.0f) {
            // One scale serves both axes. Borders of 24 left and right at a scale of 1, in an area
            // 24 wide, give 24 / 48 = 0.5, so each rim is 12 thick.
            unitsPerPixel = std::min(unitsPerPixel, area.Size()[axis] / total[axis]);
        }
    }
    const Edges rim = sprite.border * unitsPerPixel;
    const Vec2 textureSize = sprite.texture->Size();
    return {
        .outer = area,
        .inner = {area.min + rim.LeftBottom(), area.max - rim.RightTop()},
        .outerUv = sprite.UvRect(),
        .innerUv = {(sprite.rect.min + sprite.border.LeftBottom()) / textureSize,
                    (sprite.rect.max - sprite.border.RightTop()) / textureSize},
    };
}

}  // namespace quillora::inline platform
