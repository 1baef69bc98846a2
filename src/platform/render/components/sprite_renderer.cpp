/*
 * Draws a sprite as a plain quad, or as a nine-slice when a size is set.
 */
#include "platform/render/components/sprite_renderer.h"

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

void SpriteRenderer::Describe(ComponentType<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
}
REGISTER_COMPONENT(SpriteRenderer, Renderer);

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite || !sprite->texture) {
        return;
    }
    const Paint paint{sprite->texture, SharedMaterial(), color};
    if (size) {
        // Places the pivot at the origin: a pivot of 0.25 and a width of 4 reach from -1 to 3.
        const Rect area{-sprite->pivot * *size, (1.0f - sprite->pivot) * *size};
        // The scale is units to a pixel, so 100 pixels per unit give 0.01.
        list.AddNineSlice(paint, Owner().WorldMatrix(), NineSlice::Of(*sprite, area, 1.0f / sprite->pixelsPerUnit));
    } else {
        list.AddQuad(paint, Owner().WorldMatrix(), sprite->Bounds(), sprite->UvRect());
    }
}

}  // namespace quillora::inline platform
