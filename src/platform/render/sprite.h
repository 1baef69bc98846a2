#pragma once

#include <memory>
#include <string>

#include "platform/render/texture/texture.h"

namespace quillora::inline platform {

/// A distance for each side of a rectangle. Templates write it as style sheets do: "all", "vertical horizontal" or
/// "top right bottom left".
struct Edges {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;

    Vec2 LeftBottom() const { return {left, bottom}; }
    Vec2 RightTop() const { return {right, top}; }
    Vec2 Total() const { return {left + right, bottom + top}; }
    Edges operator*(float factor) const { return {top * factor, right * factor, bottom * factor, left * factor}; }
    bool operator==(const Edges&) const = default;
};

struct FieldContext;
void ReadField(Edges& edges, std::string_view text, const FieldContext&);

struct Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

/// A part of a texture, and how large it is drawn. In the interface 100 pixels to the unit is one pixel to a canvas
/// unit.
///
/// Built-in art is SVG, which the build renders at twice its size; as a sprite it keeps the size that the SVG states.
/// `data-border="24"` on the root element, in the notation of Edges, makes it a nine-slice.
struct Sprite {
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    /// The whole of a texture, under the texture's name. No texture gives no sprite.
    static SpritePtr Create(TexturePtr texture, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    static std::shared_ptr<Sprite> LoadResource(const std::string& path);

    /// In world units.
    Vec2 Size() const { return rect.Size() / pixelsPerUnit; }
    /// What it covers around its pivot, in world units.
    Rect Bounds() const { return {-pivot * Size(), (1.0f - pivot) * Size()}; }
    Rect UvRect() const { return {rect.min / texture->Size(), rect.max / texture->Size()}; }
    bool IsSliced() const { return border != Edges{}; }

    std::string name;
    TexturePtr texture;
    /// In texture pixels.
    Rect rect;
    /// As fractions of the size, from the bottom-left corner.
    Vec2 pivot{0.5f};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    /// The rim that keeps its thickness when the sprite is stretched, in texture pixels.
    Edges border;
};

/// Where the rim of a stretched sprite lies: `outer` and `inner` in the drawing's units, and the same in the texture.
struct NineSlice {
    /// One texture pixel of the rim is `unitsPerPixel` thick. A rim that does not fit shrinks evenly, so that round
    /// corners stay round.
    static NineSlice Of(const Sprite& sprite, const Rect& area, float unitsPerPixel);

    Rect outer;
    Rect inner;
    Rect outerUv;
    Rect innerUv;

    bool operator==(const NineSlice&) const = default;
};

}  // namespace quillora::inline platform
