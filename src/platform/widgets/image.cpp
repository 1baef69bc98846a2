/*
 * Turns a sprite or texture into quads and triangles inside the widget's rectangle. DrawWidget
 * picks the colour, material and texture once, then hands them to the path for the image's type.
 * Simple and Filled images use DrawnArea, which can keep the sprite's proportions, while Sliced
 * and Tiled ones cover the whole rectangle. Geometry is built in the rectangle's units, and the
 * transform in the paint carries it to pixels.
 */
#include "platform/widgets/image.h"

#include <cmath>
#include <numbers>

#include "platform/scene/component_type.h"

namespace quillora::inline platform {
namespace {

// The steps of a full turn, 3.75 degrees each, so that the corners of the square at 45 degrees
// fall exactly on a step.
constexpr int RADIAL_SEGMENTS = 96;

// Maps (0, 0) to the rectangle's minimum and (1, 1) to its maximum.
Vec2 Along(const Rect& rect, Vec2 fraction) {
    return rect.min + rect.Size() * fraction;
}

}  // namespace

void Image::Describe(ComponentType<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Field("material", &Image::material)
        .Enum("type", &Image::type, {"Simple", "Sliced", "Tiled", "Filled"})
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Enum("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"})
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Method("SetNativeSize", &Image::SetNativeSize);
}
REGISTER_COMPONENT(Image, Graphic);

Vec2 Image::NativeSize() const {
    const SpritePtr& shown = ActiveSprite();
    return shown ? shown->Size() * UNITS_PER_SPRITE_UNIT : Vec2(0.0f);
}

void Image::SetNativeSize() {
    if (const Handle<RectTransform> rect = Rectangle(); rect && ActiveSprite()) {
        // Sized one axis at a time with the anchors kept, so the image stays attached to its
        // parent as before.
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, NativeSize().x);
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, NativeSize().y);
    }
}

void Image::OnLateUpdate() {
    // The sprite fields can be assigned without any call, so a change is noticed here by comparing
    // with the last pointer seen. The exchange stores the new pointer in the same step, and the
    // layout is marked once for each change.
    if (std::exchange(m_measured, ActiveSprite().get()) != ActiveSprite().get()) {
        SetLayoutDirty();
    }
}

Rect Image::DrawnArea() const {
    // The rectangle is not checked here; DrawWidget returns before this when there is none.
    const Rect area = Rectangle()->LocalRect();
    const Vec2 native = NativeSize();
    if (!preserveAspect || native.x <= 0.0f || native.y <= 0.0f || area.IsEmpty()) {
        return area;
    }
    // The smaller ratio makes the whole sprite fit: a native 50 by 50 in an area of 200 by 100
    // gets a scale of 2 and is drawn 100 by 100 in the middle.
    const float scale = std::min(area.Width() / native.x, area.Height() / native.y);
    const Vec2 size = native * scale;
    return {area.Center() - size * 0.5f, area.Center() + size * 0.5f};
}

void Image::DrawWidget(const WidgetPaint& paint) {
    const Handle<RectTransform> rect = Rectangle();
    if (!rect || rect->LocalRect().IsEmpty()) {
        return;
    }
    const SpritePtr& shown = ActiveSprite();
    // Without a sprite the quad is still drawn, with no texture, in the tinted colour.
    const Paint with{shown ? shown->texture : nullptr, material ? material : SharedMaterial(), color * stateTint};
    const Rect uv = shown ? shown->UvRect() : WHOLE_TEXTURE;
    switch (type) {
        case Type::Simple:
            paint.list.AddQuad(with, paint.transform, DrawnArea(), uv);
            break;
        case Type::Sliced:
            if (shown && shown->IsSliced()) {
                // A multiplier of 2 halves the units that one sprite pixel takes. The lower limit
                // of 0.01 keeps a zero or negative multiplier from spoiling the division.
                const float unitsPerPixel =
                    UNITS_PER_SPRITE_UNIT / (shown->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 0.01f));
                paint.list.AddNineSlice(with, paint.transform, NineSlice::Of(*shown, rect->LocalRect(), unitsPerPixel));
            } else {
                paint.list.AddQuad(with, paint.transform, rect->LocalRect(), uv);
            }
            break;
        case Type::Tiled:
            DrawTiled(paint, with, rect->LocalRect());
            break;
        case Type::Filled:
            if (fillMethod == FillMethod::Radial360) {
                DrawRadial(paint, with, DrawnArea(), uv);
            } else {
                DrawFilled(paint, with, DrawnArea(), uv);
            }
            break;
    }
}

void Image::DrawFilled(const WidgetPaint& paint, const Paint& with, const Rect& area, const Rect& uv) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    Rect part = area;
    Rect partUv = uv;
    // Origin 0 fills from the minimum side and any other value from the maximum side. At an amount
    // of 0.25, a width of 200 shows its left 50 units for origin 0 and its right 50 otherwise. The
    // texture part is cut by the same share, so the picture is uncovered rather than squeezed.
    if (fillOrigin == 0) {
        part.max[axis] = area.min[axis] + area.Size()[axis] * amount;
        partUv.max[axis] = uv.min[axis] + uv.Size()[axis] * amount;
    } else {
        part.min[axis] = area.max[axis] - area.Size()[axis] * amount;
        partUv.min[axis] = uv.max[axis] - uv.Size()[axis] * amount;
    }
    paint.list.AddQuad(with, paint.transform, part, partUv);
}

// Builds a fan of triangles around the centre, whose rim follows the edge of the rectangle instead
// of a circle.
void Image::DrawRadial(const WidgetPaint& paint, const Paint& with, const Rect& area, const Rect& uv) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    // The sweep starts at the middle of the origin's side: bottom, right, top, left.
    const float startAngle = std::array{-90.0f, 0.0f, 90.0f, 180.0f}.at(std::clamp(fillOrigin, 0, 3));
    const float direction = fillClockwise ? -1.0f : 1.0f;
    const Pixel white{255, 255, 255, 255};
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    // The centre is vertex 0, so the rim point of step i is vertex i + 1.
    vertices.push_back({Vec3(area.Center(), 0.0f), Along(uv, Vec2(0.5f)), white});
    // Rounded up and at least 1: an amount of 0.25 takes 24 segments, which makes 26 vertices and
    // 24 triangles. Even a full turn stays far below the limit of 16-bit indices.
    const int segments = std::max(1, static_cast<int>(std::ceil(RADIAL_SEGMENTS * amount)));
    for (int i = 0; i <= segments; ++i) {
        const float degrees = startAngle + direction * 360.0f * amount * static_cast<float>(i) / segments;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        Vec2 ray(std::cos(radians), std::sin(radians));
        // Out to the edge of the square that the rectangle is stretched from.
        ray /= std::max(std::abs(ray.x), std::abs(ray.y));
        const Vec2 fraction = ray * 0.5f + 0.5f;
        vertices.push_back({Vec3(Along(area, fraction), 0.0f), Along(uv, fraction), white});
        // The first rim point has no predecessor to form a triangle with. Step 1 joins vertices 0,
        // 1 and 2.
        if (i > 0) {
            indices.insert(indices.end(), {0, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1)});
        }
    }
    paint.list.AddTriangles(with, paint.transform, vertices, indices);
}

void Image::DrawTiled(const WidgetPaint& paint, const Paint& with, const Rect& area) const {
    const SpritePtr& shown = ActiveSprite();
    // A multiplier of 2 halves the tile's sides and so gives about four times as many quads.
    const Vec2 tile = NativeSize() / std::max(pixelsPerUnitMultiplier, 0.01f);
    // A tile without size would never move the loops below forward, so a single quad is drawn
    // instead.
    if (!shown || tile.x <= 0.0f || tile.y <= 0.0f) {
        paint.list.AddQuad(with, paint.transform, area);
        return;
    }
    const Rect uv = shown->UvRect();
    // Tiles start at the top-left corner; those at the right and bottom edges are cut.
    for (float top = area.max.y; top > area.min.y + 0.001f; top -= tile.y) {
        const float bottom = std::max(area.min.y, top - tile.y);
        // A width of 250 with tiles of 100 gives pieces of 100, 100 and 50. The small tolerance
        // keeps rounding from adding a sliver at the end.
        for (float left = area.min.x; left < area.max.x - 0.001f; left += tile.x) {
            const float right = std::min(area.max.x, left + tile.x);
            const Vec2 shownPart((right - left) / tile.x, (top - bottom) / tile.y);
            // A cut tile shows only its share of the texture at full scale. The part is measured
            // from the texture's top left, as the bottom and right are what is cut off.
            const Rect part{{uv.min.x, uv.max.y - uv.Height() * shownPart.y},
                            {uv.min.x + uv.Width() * shownPart.x, uv.max.y}};
            paint.list.AddQuad(with, paint.transform, {{left, bottom}, {right, top}}, part);
        }
    }
}

void RawImage::Describe(ComponentType<RawImage>& type) {
    type.Field("texture", &RawImage::texture)
        .Property(
            "uvRect", [](const RawImage& image) { return Vec4(image.uvRect.min, image.uvRect.Size()); },
            [](RawImage& image, Vec4 rect) {
                // The field reads as x, y, width and height, while the member holds two corners:
                // (0.25, 0, 0.5, 1) becomes a minimum of (0.25, 0) and a maximum of (0.75, 1).
                image.uvRect = {{rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}};
            })
        .Field("material", &RawImage::material);
}
REGISTER_COMPONENT(RawImage, Graphic);

void RawImage::DrawWidget(const WidgetPaint& paint) {
    const Handle<RectTransform> rect = Rectangle();
    if (rect && !rect->LocalRect().IsEmpty()) {
        // A missing texture is replaced by the white one, so the tinted colour still fills the
        // rectangle.
        paint.list.AddQuad(
            {texture ? texture : Texture::White(), material ? material : SharedMaterial(), color * stateTint},
            paint.transform, rect->LocalRect(), uvRect);
    }
}

}  // namespace quillora::inline platform
