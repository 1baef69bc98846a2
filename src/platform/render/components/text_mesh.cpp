/*
 * Lays out text, keeps the layout until text or style changes, and draws it at a pixel scale that
 * suits its size on the target.
 */
#include "platform/render/components/text_mesh.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/scene/component_type.h"

namespace quillora::inline platform {
namespace {

constexpr float LARGEST_GLYPH_PIXELS = 512.0f;
/// The scale of the pixels moves in steps, so that a zoom does not rasterise on every frame.
constexpr float STEPS_PER_DOUBLING = 4.0f;

}  // namespace

void TextMesh::Describe(ComponentType<TextMesh>& type) {
    type.Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("unitsPerPoint", &TextMesh::unitsPerPoint)
        .Field("color", &TextMesh::color);
}
REGISTER_COMPONENT(TextMesh, Renderer);

const std::shared_ptr<const TextLayout>& TextMesh::Layout() {
    const TextStyle style{.font = font, .size = fontSize};
    if (!m_layout || text != m_laidOutText || style != m_laidOutStyle) {
        m_layout = std::make_shared<TextLayout>(text, style);
        m_laidOutText = text;
        m_laidOutStyle = style;
    }
    return m_layout;
}

Rect TextMesh::LocalBounds() {
    const Vec2 size = IsBlank() ? Vec2(0.0f) : Layout()->Size() * unitsPerPoint;
    // The text hangs below the origin, so y runs from -height to 0.
    return {{0.0f, -size.y}, {size.x, 0.0f}};
}

Rect TextMesh::WorldBounds() {
    return TransformBounds(Owner().WorldMatrix(), LocalBounds());
}

void TextMesh::Draw(DrawList& list) {
    if (IsBlank()) {
        return;
    }
    const Mat4 transform = glm::scale(Owner().WorldMatrix(), Vec3(unitsPerPoint));
    // The length in pixels of one font point along the object's y axis.
    const float shown = glm::distance(list.ToPixels(transform[3]), list.ToPixels(transform[3] + transform[1]));
    // Rounds up to the next quarter of a doubling: 3 becomes about 3.36. The 0.01 keeps a scale
    // already on a step, such as 2, from slipping to the next through rounding.
    const float stepped = std::exp2(std::ceil(std::log2(shown) * STEPS_PER_DOUBLING - 0.01f) / STEPS_PER_DOUBLING);
    // Caps the glyph size; blank text has returned above, so fontSize is not 0.
    m_picture.Draw(list, Layout(), transform, std::min(stepped, LARGEST_GLYPH_PIXELS / fontSize),
                   {nullptr, SharedMaterial(), color});
}

}  // namespace quillora::inline platform
