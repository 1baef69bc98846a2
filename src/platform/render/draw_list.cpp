/*
 * Records one frame as plain data, passes, batches, vertices and indices, without calling the
 * graphics device. Reset starts a list, and a pass must be begun before anything is added, because
 * adding reads `m_passes.back()`. Quads and nine-slices end in AddTriangles, which moves vertices
 * to world space, works their colour in and appends them to a batch, while meshes stay whole and
 * get a batch of their own. Clip, frame and opacity are recording state, folded into passes,
 * batches and vertices as these are stored. The pixel queries project the stored vertices again
 * through their pass's view.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <glm/ext/matrix_clip_space.hpp>

namespace quillora::inline platform {
namespace {

// Bit 0 of a corner number is its column and bit 1 its row, which AddNineSlice relies on too. With
// y upwards both triangles run clockwise.
constexpr std::array<std::uint16_t, 6> QUAD_INDICES = {0, 2, 1, 2, 3, 1};

// Adding 127 before the division rounds to the nearest value: 128 times 128 gives 64, and
// multiplying by 255 changes nothing.
Pixel Multiply(Pixel first, Pixel second) {
    const auto product = [](int a, int b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    return {product(first.r, second.r), product(first.g, second.g), product(first.b, second.b),
            product(first.a, second.a)};
}

// Empty vectors are settled by their size, since their data() may be null and memcmp must not be
// given null.
template <class T>
bool SameBytes(const std::vector<T>& first, const std::vector<T>& second) {
    return first.size() == second.size() &&
           (first.empty() || std::memcmp(first.data(), second.data(), first.size() * sizeof(T)) == 0);
}

}  // namespace

// Sums the absolute reach of both transformed axes around the centre, so no corners need visiting.
// A 4 by 2 area turned by 90 degrees has a reach of (0, 4) + (2, 0), which is 2 wide and 4 high.
// The w of the result is dropped, so the transform must not be a perspective one.
Rect TransformBounds(const Mat4& transform, const Rect& area) {
    const Vec2 center = transform * Vec4(area.Center(), 0.0f, 1.0f);
    const Vec2 reach = glm::abs(Vec2(transform[0]) * area.Width()) + glm::abs(Vec2(transform[1]) * area.Height());
    return {center - reach / 2.0f, center + reach / 2.0f};
}

Mat4 PixelProjection(Vec2 size) {
    // Deep enough that a widget turned about x or y is only foreshortened, never cut.
    constexpr float DEPTH = 100'000.0f;
    return glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -DEPTH, DEPTH);
}

// The opacity is not touched here because BeginPass sets it back to 1 before anything can be
// added.
void DrawList::Reset(glm::ivec2 screenSize) {
    m_screenSize = screenSize;
    m_passes.clear();
    m_batches.clear();
    m_vertices.clear();
    m_indices.clear();
    m_clip = {};
    m_frame.reset();
}

void DrawList::BeginPass(TexturePtr target, const Mat4& viewProjection, std::optional<Color> clear) {
    std::optional<Rect> scissor;
    if (m_frame) {
        // The size is taken before `target` is moved into the pass below.
        const Vec2 size = SizeOf(target);
        // Edges are rounded rather than sizes, so two frames that share an edge meet on the same
        // pixel. A share of 0.25 of 101 pixels becomes 25.
        scissor = Rect{glm::round(m_frame->min * size), glm::round(m_frame->max * size)};
    }
    m_passes.push_back(
        {std::move(target), viewProjection, clear, std::nullopt, std::nullopt, m_batches.size(), scissor});
    m_clip = {};
    m_opacity = 1.0f;
}

void DrawList::Blit(TexturePtr source, TexturePtr target, MaterialPtr material, BlendMode blend) {
    // In a view one unit wide and high, the rectangle from 0 to 1 covers the target whatever its
    // size.
    BeginPass(std::move(target), PixelProjection(Vec2(1.0f)));
    AddQuad({std::move(source), std::move(material), Color::White(), blend}, Mat4(1.0f), WHOLE_TEXTURE);
}

// The copy lives in the pass itself and adds no batch; batches added afterwards are drawn over it.
void DrawList::Copy(TexturePtr source, TexturePtr target, std::optional<Rect> part) {
    BeginPass(std::move(target), Mat4(1.0f));
    m_passes.back().copyOf = std::move(source);
    m_passes.back().copyPart = part;
}

// The result means something only for a point in front of the view, as ClipToPixels divides by w.
Vec2 DrawList::ToPixels(Vec3 world) const {
    const Vec4 clip = ViewProjection() * Vec4(world, 1.0f);
    return ClipToPixels(clip, TargetSize());
}

// Each batch has to carry the frame in its own clip, because the device replaces the pass's
// scissor with the batch's when it draws.
ClipRegion DrawList::FramedClip() const {
    const std::optional<Rect>& frame = m_passes.back().scissor;
    if (!frame) {
        return m_clip;
    }
    ClipRegion clip = m_clip;
    clip.scissor = clip.scissor ? clip.scissor->Intersection(*frame) : *frame;
    return clip;
}

// The revisions are noted so that a material or texture changed in place makes the next list
// compare unequal, though the pointers are the same. The returned reference holds only until the
// next batch is added.
DrawList::Batch& DrawList::AddBatch(const MaterialPtr& material, const TexturePtr& texture, BlendMode blend) {
    return m_batches.emplace_back(
        Batch{material, texture, material->Revision(), texture->Revision(), blend, FramedClip(), m_indices.size()});
}

DrawList::Batch& DrawList::BatchFor(const MaterialPtr& material, const TexturePtr& texture, BlendMode blend) {
    // Without this check, the first triangles of a pass could join the last batch of the pass
    // before.
    if (m_batches.size() > m_passes.back().firstBatch) {
        Batch& last = m_batches.back();
        if (!last.mesh && last.material == material && last.texture == texture && last.blend == blend &&
            last.clip == FramedClip()) {
            return last;
        }
    }
    return AddBatch(material, texture, blend);
}

void DrawList::AddTriangles(const Paint& paint, const Mat4& transform, std::span<const Vertex> vertices,
                            std::span<const std::uint16_t> indices) {
    const MaterialPtr& material = paint.material ? paint.material : Material::Default();
    const Color color = paint.color * material->GetColor();
    const Pixel tint = Pixel::FromColor(color.WithAlpha(color.a * m_opacity));
    // Leaving before anything is appended keeps unused vertices out of the list.
    if (tint.a == 0 || indices.empty()) {
        return;
    }

    // Given indices count from zero in each call. With 8 vertices already stored, index 3 becomes
    // 11.
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    bool opaque = material->GetShader()->keepsAlpha && !m_clip.mask;
    for (const Vertex& vertex : vertices) {
        // Since positions are stored in world space, shapes with different transforms can share a
        // batch, whose own transform stays the identity.
        m_vertices.push_back({transform * Vec4(vertex.position, 1.0f), vertex.uv, Multiply(vertex.color, tint),
                              Multiply(vertex.dark, tint)});
        opaque = opaque && m_vertices.back().color.a == 255;
    }

    TexturePtr texture = paint.texture ? paint.texture : material->MainTexture();
    if (!texture) {
        texture = Texture::White();
    }
    BlendMode blend = paint.blend.value_or(material->Blend());
    // A software rasteriser then skips whatever lies beneath, which for a backdrop is most of its work.
    if (blend == BlendMode::Alpha && opaque && texture->IsOpaque()) {
        blend = BlendMode::Opaque;
    }
    // The batch must be found before the indices are appended, because a new one takes the current
    // index count as its start.
    BatchFor(material, texture, blend).indexCount += indices.size();
    for (const std::uint16_t index : indices) {
        m_indices.push_back(base + index);
    }
}

void DrawList::AddQuad(const Paint& paint, const Mat4& transform, const Rect& area, const Rect& uv) {
    const std::array<Vertex, 4> corners = {{
        {{area.min, 0.0f}, uv.min},
        {{area.max.x, area.min.y, 0.0f}, {uv.max.x, uv.min.y}},
        {{area.min.x, area.max.y, 0.0f}, {uv.min.x, uv.max.y}},
        {{area.max, 0.0f}, uv.max},
    }};
    AddTriangles(paint, transform, corners, QUAD_INDICES);
}

// Lays out a grid of 4 by 4 vertices, numbered row by row, and joins them into 9 cells that share
// their edges.
void DrawList::AddNineSlice(const Paint& paint, const Mat4& transform, const NineSlice& slice) {
    const std::array lines = {slice.outer.min, slice.inner.min, slice.inner.max, slice.outer.max};
    const std::array uvLines = {slice.outerUv.min, slice.innerUv.min, slice.innerUv.max, slice.outerUv.max};
    std::array<Vertex, 16> vertices;
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {{lines[i % 4].x, lines[i / 4].y, 0.0f}, {uvLines[i % 4].x, uvLines[i / 4].y}};
    }
    std::array<std::uint16_t, 9 * QUAD_INDICES.size()> indices{};
    for (size_t i = 0; i < indices.size(); ++i) {
        const size_t cell = i / QUAD_INDICES.size();
        const size_t corner = QUAD_INDICES[i % QUAD_INDICES.size()];
        // For i = 26 the cell is 4, the middle one, and the corner is 1, so the index is (1 + 0) *
        // 4 + 1 + 1 = 6: column 2, row 1.
        indices[i] = static_cast<std::uint16_t>((cell / 3 + corner / 2) * 4 + cell % 3 + corner % 2);
    }
    AddTriangles(paint, transform, vertices, indices);
}

void DrawList::AddMesh(const MaterialPtr& material, const Mat4& transform, const MeshPtr& mesh, size_t submesh) {
    const TexturePtr texture = material->MainTexture();
    Batch& batch = AddBatch(material, texture ? texture : Texture::White(), material->Blend());
    batch.mesh = mesh;
    batch.submesh = submesh;
    batch.transform = transform;
}

std::optional<Rect> DrawList::PixelBounds(const Pass& pass, const Batch& batch) const {
    if (batch.mesh) {
        return std::nullopt;
    }
    const Vec2 size = SizeOf(pass.target);
    Rect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
    for (size_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
        const Vec4 clip = pass.viewProjection * Vec4(m_vertices[m_indices[i]].position, 1.0f);
        // Dividing by a w of zero or less would put the point at infinity or mirror it, so no
        // bounds are given.
        if (clip.w <= 0.0f) {
            return std::nullopt;
        }
        const Vec2 at = ClipToPixels(clip, size);
        bounds = {glm::min(bounds.min, at), glm::max(bounds.max, at)};
    }
    return bounds;
}

Rect DrawList::DrawnPixels() const {
    const Pass& pass = m_passes.back();
    const Rect whole{Vec2(0.0f), SizeOf(pass.target)};
    const Rect frame = pass.scissor ? pass.scissor->Intersection(whole) : whole;
    // Starts inside out, so that the first visible batch sets both corners.
    Rect drawn{frame.max, frame.min};
    for (size_t b = pass.firstBatch; b < m_batches.size(); ++b) {
        const Batch& batch = m_batches[b];
        const std::optional<Rect> bounds = PixelBounds(pass, batch);
        if (!bounds) {
            // A batch without known bounds may reach anywhere, so the whole frame is the answer.
            return frame;
        }
        const Rect clipped = bounds->Intersection(batch.clip.scissor.value_or(whole));
        if (!clipped.IsEmpty()) {
            // Rounds outwards to whole pixels: 10.2 to 19.5 becomes 10 to 20.
            drawn = {glm::min(drawn.min, glm::floor(clipped.min)), glm::max(drawn.max, glm::ceil(clipped.max))};
        }
    }
    const Rect inside = drawn.Intersection(frame);
    // With nothing drawn, the result is an area of no size at the frame's corner.
    return inside.IsEmpty() ? Rect{frame.min, frame.min} : inside;
}

// Batches added later take the narrower frame through FramedClip; those already stored keep their
// clip.
void DrawList::NarrowPass(const Rect& pixels) {
    Pass& pass = m_passes.back();
    pass.scissor = pass.scissor ? pass.scissor->Intersection(pixels) : pixels;
}

bool DrawList::operator==(const DrawList& other) const {
    static_assert(sizeof(Vertex) == sizeof(Vec3) + sizeof(Vec2) + 2 * sizeof(Pixel), "padding would be compared too");
    return m_screenSize == other.m_screenSize && m_passes == other.m_passes && m_batches == other.m_batches &&
           SameBytes(m_vertices, other.m_vertices) && SameBytes(m_indices, other.m_indices);
}

}  // namespace quillora::inline platform
