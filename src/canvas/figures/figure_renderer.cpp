/*
 * Advances a skeletal player once a frame, turns its pose into vertices and indices, and draws
 * these in runs that share one look. Refresh fills the buffers and Draw only reads them, so a pose
 * changed outside the frame's update shows after another Refresh. Events are delivered last, when
 * the new pose is already in the buffers.
 */
#include "canvas/figures/figure_renderer.h"

#include "platform/core/clock.h"
#include "platform/scene/component_type.h"

namespace quillora::canvas {
namespace {

/// What a slot's colour transform adds after its multipliers, from -1 to 1 in each channel.
constexpr std::string_view COLOR_OFFSET = "_ColorOffset";

Pixel ToPixel(Vec4 color) {
    return Pixel::FromColor({color.r, color.g, color.b, color.a});
}

BlendMode ToBlend(skeletal::SlotBlend blend) {
    switch (blend) {
        case skeletal::SlotBlend::ADD:
            return BlendMode::Additive;
        case skeletal::SlotBlend::MULTIPLY:
            return BlendMode::Multiply;
        case skeletal::SlotBlend::SCREEN:
            return BlendMode::Screen;
        case skeletal::SlotBlend::NORMAL:
        case skeletal::SlotBlend::ERASE:
            break;
    }
    return BlendMode::Alpha;
}

}  // namespace

REGISTER_COMPONENT(FigureRenderer, Renderer);
REGISTER_COMPONENT(DragonBonesFigure, FigureRenderer);
REGISTER_COMPONENT(SpineFigure, FigureRenderer);

void FigureRenderer::OnLateUpdate() {
    if (!m_player) {
        return;
    }
    m_player->Advance(Clock::DeltaTime());
    Refresh();
    const Handle<FigureRenderer> self(this);
    for (const skeletal::AnimationEvent& event : m_player->TakeEvents()) {
        // A listener may end the figure, or start another play that raises more events next frame.
        if (!self || !listener) {
            return;
        }
        // The copy keeps the callable alive while it runs, since the listener may replace itself
        // or destroy the figure that owns it.
        const Listener held = listener;
        held(event);
    }
}

void FigureRenderer::Refresh() {
    if (!m_player) {
        return;
    }
    m_triangles.Clear();
    m_player->Draw(m_triangles);
    m_vertices.clear();
    for (const skeletal::TriangleList::Vertex& vertex : m_triangles.Vertices()) {
        m_vertices.push_back(
            {.position = Vec3(vertex.position, 0.0f), .uv = vertex.uv, .color = ToPixel(vertex.color)});
    }
    m_indices.assign(m_triangles.Indices().begin(), m_triangles.Indices().end());
    for (const skeletal::TriangleList::Run& run : m_triangles.Runs()) {
        // The dark colour of a two-colour tint travels with the vertices of the run.
        const Pixel dark = ToPixel(Vec4(run.look.dark, 1.0f));
        // Indices count from the start of the whole vertex list, so a run's vertices are found
        // through them and not by position. A run with firstIndex 6 and indexCount 12 visits
        // indices 6 to 17.
        for (size_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i) {
            m_vertices[m_indices[i]].dark = dark;
        }
    }
}

void FigureRenderer::Draw(DrawList& list) {
    if (m_vertices.empty()) {
        return;
    }
    const Mat4& transform = Owner().WorldMatrix();
    for (const skeletal::TriangleList::Run& run : m_triangles.Runs()) {
        const size_t page = static_cast<size_t>(run.look.page);
        // The sign is tested on the original number because a negative page cast to size_t becomes
        // a huge value.
        if (run.look.page < 0 || page >= pages.size() || !pages[page] || run.indexCount == 0) {
            continue;
        }
        const MaterialPtr material = run.look.offset == Vec4(0.0f) ? SharedMaterial() : OffsetMaterial(run.look.offset);
        const Paint paint{.texture = pages[page], .material = material, .blend = ToBlend(run.look.blend)};
        list.AddTriangles(paint, transform, m_vertices, std::span(m_indices).subspan(run.firstIndex, run.indexCount));
    }
}

MaterialPtr FigureRenderer::OffsetMaterial(Vec4 offset) {
    // The copies carry the other settings of the material they came from, so a different shared
    // material discards them all. Runs with equal offsets then share one copy, instead of each
    // making its own every frame.
    if (m_offsetBase != SharedMaterial()) {
        m_offsetMaterials.clear();
        m_offsetBase = SharedMaterial();
    }
    for (const auto& [known, material] : m_offsetMaterials) {
        if (known == offset) {
            return material;
        }
    }
    MaterialPtr material = m_offsetBase ? std::make_shared<Material>(*m_offsetBase) : Material::Create("UIDefault");
    material->SetVector(COLOR_OFFSET, offset);
    m_offsetMaterials.emplace_back(offset, material);
    return material;
}

// Load must have supplied the armature first, as Armature() dereferences the player. This step
// comes on top of the one that each frame's update makes.
void DragonBonesFigure::Advance(float seconds) {
    Armature().Advance(seconds);
    Refresh();
}

}  // namespace quillora::canvas
