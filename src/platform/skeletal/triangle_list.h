#pragma once

#include "platform/skeletal/shape.h"

namespace quillora::inline platform::skeletal {

enum class SlotBlend { NORMAL, ADD, MULTIPLY, SCREEN, ERASE };

/// How a slot colours its texels: texel * light + (1 - texel) * dark + offset.
struct Tint {
    Vec4 light{1.0f};
    Vec3 dark{0.0f};
    Vec4 offset{0.0f};
};

Tint Mix(const Tint& from, const Tint& to, float amount);

/// A posed figure as textured triangles, back to front.
class TriangleList {
public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
    };

    /// What a run of triangles has in common.
    struct Look {
        int page = 0;
        SlotBlend blend = SlotBlend::NORMAL;
        Vec3 dark{0.0f};
        Vec4 offset{0.0f};

        bool operator==(const Look&) const = default;
    };

    /// Consecutive indices that one draw call can take.
    struct Run {
        Look look;
        size_t firstIndex = 0;
        size_t indexCount = 0;
    };

    void Clear();

    void Add(const Surface& surface, std::span<const Vec2> positions, const Tint& tint, SlotBlend blend);

    /// Until `EndClip`, only what lies inside the outline is added. The outline may be concave.
    void BeginClip(std::span<const Vec2> outline);
    void EndClip();
    bool IsClipping() const { return m_clipping; }

    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<Run>& Runs() const { return m_runs; }

private:
    void AddClipped(const std::array<Vertex, 3>& triangle);

    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Run> m_runs;

    bool m_clipping = false;
    /// Convex and anticlockwise.
    std::vector<std::vector<Vec2>> m_clipPieces;
    std::vector<Vertex> m_polygon;
    std::vector<Vertex> m_cut;
};

}  // namespace quillora::inline platform::skeletal
