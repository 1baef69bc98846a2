#include "platform/render/text/text_picture.h"

#include <algorithm>

#include <glm/ext/matrix_transform.hpp>

namespace quillora::inline platform {
namespace {

constexpr int STRIP_HEIGHT = 512;
constexpr float WIDEST_STRIP = 8000.0f;
/// Cairo sets glyphs on whole pixels, which spaces small text unevenly. Below this scale it gets two columns to the
/// pixel, and the texture filter averages them.
constexpr float OVERSAMPLE_BELOW = 1.5f;

/// Moves the origin onto a pixel corner if the text is drawn upright at the scale of its pixels.
void SnapToPixels(const DrawList& list, Mat4& transform, float pixelsPerUnit) {
    const Vec2 origin = list.ToPixels(transform[3]);
    const Vec2 step = list.ToPixels(transform * Vec4(100.0f, 100.0f, 0.0f, 1.0f)) - origin;
    if (glm::distance(step, Vec2(100.0f * pixelsPerUnit)) < 0.05f) {
        transform = glm::translate(transform, Vec3((glm::round(origin) - origin) / pixelsPerUnit, 0.0f));
    }
}

bool IsInView(const DrawList& list, const Mat4& transform, const Rect& area) {
    Rect covered{Vec2(INFINITY), Vec2(-INFINITY)};
    for (const Vec2 corner : {area.min, area.max, Vec2(area.min.x, area.max.y), Vec2(area.max.x, area.min.y)}) {
        const Vec2 pixel = list.ToPixels(transform * Vec4(corner, 0.0f, 1.0f));
        covered = {glm::min(covered.min, pixel), glm::max(covered.max, pixel)};
    }
    const Rect target{Vec2(0.0f), list.TargetSize()};
    return !covered.Intersection(target).Intersection(list.CurrentClip().scissor.value_or(target)).IsEmpty();
}

}  // namespace

void TextPicture::Draw(DrawList& list, const std::shared_ptr<const TextLayout>& layout, Mat4 transform,
                       float pixelsPerUnit, Paint paint, bool silhouette) {
    const Rect& ink = layout->InkBounds();
    if (ink.IsEmpty() || !(pixelsPerUnit > 0.0f) || paint.color.a <= 0.0f) {
        return;
    }
    pixelsPerUnit = std::min(pixelsPerUnit, WIDEST_STRIP / ink.Width());
    SnapToPixels(list, transform, pixelsPerUnit);

    // A text of one colour is kept white and tinted, so that changing its colour costs nothing.
    Color baked = Color::White();
    if (layout->HasColorTags() && silhouette) {
        baked = m_bakedColor;
    } else if (layout->HasColorTags()) {
        baked = paint.color.WithAlpha(1.0f);
        paint.color = Color::White().WithAlpha(paint.color.a);
    }
    if (layout != m_layout || pixelsPerUnit != m_pixelsPerUnit || baked != m_bakedColor) {
        m_layout = layout;
        m_pixelsPerUnit = pixelsPerUnit;
        m_bakedColor = baked;
        m_strips.clear();
    }

    const int columns = pixelsPerUnit < OVERSAMPLE_BELOW ? 2 : 1;
    const glm::ivec2 first = glm::floor(ink.min * pixelsPerUnit) - 1.0f;
    const glm::ivec2 last = glm::ceil(ink.max * pixelsPerUnit) + 1.0f;
    for (int top = first.y; top < last.y; top += STRIP_HEIGHT) {
        const int bottom = std::min(top + STRIP_HEIGHT, last.y);
        const Rect area{Vec2(first.x, -bottom) / pixelsPerUnit, Vec2(last.x, -top) / pixelsPerUnit};
        if (!IsInView(list, transform, area)) {
            m_strips.erase(top);
            continue;
        }
        TexturePtr& strip = m_strips[top];
        if (!strip) {
            strip =
                Texture::FromPremultiplied(layout->Rasterize(Vec2(columns, 1) * pixelsPerUnit, {first.x * columns, top},
                                                             {(last.x - first.x) * columns, bottom - top}, baked));
        }
        paint.texture = strip;
        list.AddQuad(paint, transform, area);
    }
}

}  // namespace quillora::inline platform
