#pragma once

#include "platform/render/components/renderer.h"

namespace quillora::inline platform {

/// Draws a sprite in the world, with its pivot at the object. Its colour and its material's multiply.
class SpriteRenderer : public Renderer {
public:
    static void Describe(ComponentType<SpriteRenderer>& type);
    void Draw(DrawList& list) override;

    SpritePtr sprite;
    Color color;
    /// Stretches the sprite to this many units, keeping its border.
    std::optional<Vec2> size;
};

}  // namespace quillora::inline platform
