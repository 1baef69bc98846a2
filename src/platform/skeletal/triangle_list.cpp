/*
 * Gathers textured surfaces into shared vertex and index lists, split into runs of equal look.
 * While a clip is on, each triangle is cut against convex pieces of the outline before it is
 * stored. `BeginClip` makes those pieces once, by cutting ears, and they serve each `Add` until
 * `EndClip`. All the side tests rely on the pieces being anticlockwise, so that inside means left
 * of every edge.
 */
#include "platform/skeletal/triangle_list.h"

#include <algorithm>

namespace quillora::inline platform::skeletal {
namespace {

using Polygon = std::vector<Vec2>;
using Vertex = TriangleList::Vertex;

/// Positive when `point` lies to the left of the line from `a` to `b`.
float Side(Vec2 a, Vec2 b, Vec2 point) {
    return Cross(b - a, point - a);
}

Polygon CornerAt(const Polygon& polygon, size_t index) {
    const size_t count = polygon.size();
    // Adding `count` before taking 1 keeps the unsigned index from wrapping below zero: corner 0
    // of 4 gives 3, 0, 1.
    return {polygon[(index + count - 1) % count], polygon[index], polygon[(index + 1) % count]};
}

// Expects an anticlockwise polygon. Points in a straight line pass, and so does an empty polygon.
bool IsConvex(const Polygon& polygon) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (Side(polygon[i], polygon[(i + 1) % polygon.size()], polygon[(i + 2) % polygon.size()]) < 0.0f) {
            return false;
        }
    }
    return true;
}

// An ear turns strictly left and has no other point inside it or on its edge. Points are compared
// by position, so a duplicate of one of the three corners does not block it.
bool IsEar(const Polygon& corner, const Polygon& polygon) {
    const auto intrudes = [&](Vec2 point) {
        return std::ranges::find(corner, point) == corner.end() && Side(corner[0], corner[1], point) >= 0.0f &&
               Side(corner[1], corner[2], point) >= 0.0f && Side(corner[2], corner[0], point) >= 0.0f;
    };
    return Side(corner[0], corner[1], corner[2]) > 0.0f && std::ranges::none_of(polygon, intrudes);
}

// Positive when anticlockwise: (0, 0), (1, 0), (1, 1), (0, 1) gives 1.
float SignedArea(const Polygon& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice / 2.0f;
}

/// Cuts ears off the polygon until the rest is convex. Of an outline that crosses itself, the tangle is lost.
std::vector<Polygon> ConvexPieces(Polygon polygon) {
    if (SignedArea(polygon) < 0.0f) {
        std::ranges::reverse(polygon);
    }
    std::vector<Polygon> pieces;
    while (!IsConvex(polygon)) {
        size_t ear = 0;
        while (ear < polygon.size() && !IsEar(CornerAt(polygon, ear), polygon)) {
            ++ear;
        }
        if (ear == polygon.size()) {
            return pieces;
        }
        pieces.push_back(CornerAt(polygon, ear));
        polygon.erase(polygon.begin() + static_cast<ptrdiff_t>(ear));
    }
    // Drops a rest without area, such as an outline of fewer than three points. If that leaves no
    // pieces, clipping hides everything.
    if (SignedArea(polygon) > 0.0f) {
        pieces.push_back(std::move(polygon));
    }
    return pieces;
}

// Clips a polygon to one side of a line, keeping its winding. `kept` is cleared first, so it must
// not be the same vector as `polygon`.
void KeepLeftOf(Vec2 a, Vec2 b, const std::vector<Vertex>& polygon, std::vector<Vertex>& kept) {
    kept.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& from = polygon[i];
        const Vertex& to = polygon[(i + 1) % polygon.size()];
        const float fromSide = Side(a, b, from.position);
        const float toSide = Side(a, b, to.position);
        if (fromSide >= 0.0f) {
            kept.push_back(from);
        }
        if ((fromSide >= 0.0f) != (toSide >= 0.0f)) {
            // Just one of the two sides is negative here, so the divisor is never zero. Sides of 3
            // and -1 cut the edge at 0.75. The colour needs no blend, as all corners of a triangle
            // carry the same tint.
            const float t = fromSide / (fromSide - toSide);
            kept.push_back({glm::mix(from.position, to.position, t), glm::mix(from.uv, to.uv, t), from.color});
        }
    }
}

}  // namespace

Tint Mix(const Tint& from, const Tint& to, float amount) {
    return {glm::mix(from.light, to.light, amount), glm::mix(from.dark, to.dark, amount),
            glm::mix(from.offset, to.offset, amount)};
}

void TriangleList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_runs.clear();
    // Keeps a clip that was still open from cutting what is added next.
    EndClip();
}

void TriangleList::Add(const Surface& surface, std::span<const Vec2> positions, const Tint& tint, SlotBlend blend) {
    if (surface.triangles.empty() || (tint.light.a <= 0.0f && tint.offset.a <= 0.0f)) {
        return;
    }
    // The light is left out because it travels in the vertex colours, so surfaces that differ only
    // in light can share a run.
    const Look look{surface.page, blend, tint.dark, tint.offset};
    // Only the last run may be extended; joining an earlier one would break the back-to-front
    // order.
    if (m_runs.empty() || m_runs.back().look != look) {
        m_runs.push_back({look, m_indices.size()});
    }

    const auto vertex = [&](size_t index) { return Vertex{positions[index], surface.uvs[index], tint.light}; };
    const std::vector<uint32_t>& corners = surface.triangles;
    if (m_clipping) {
        for (size_t i = 0; i < corners.size(); i += 3) {
            AddClipped({vertex(corners[i]), vertex(corners[i + 1]), vertex(corners[i + 2])});
        }
    } else {
        // Surface corners count from the surface's own first vertex, so with 10 vertices stored,
        // corner 2 becomes index 12.
        const auto base = static_cast<uint32_t>(m_vertices.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            m_vertices.push_back(vertex(i));
        }
        for (const uint32_t corner : corners) {
            m_indices.push_back(base + corner);
        }
    }
    // Counted from the run's start, so it holds for a new run and an extended one, and is 0 if
    // clipping removed everything.
    m_runs.back().indexCount = m_indices.size() - m_runs.back().firstIndex;
}

void TriangleList::BeginClip(std::span<const Vec2> outline) {
    m_clipping = true;
    m_clipPieces = ConvexPieces({outline.begin(), outline.end()});
}

void TriangleList::EndClip() {
    m_clipping = false;
}

// Each piece cuts a fresh copy of the triangle, edge by edge, and what remains is stored
// separately. The two member buffers swap roles after each edge, so their memory is reused.
void TriangleList::AddClipped(const std::array<Vertex, 3>& triangle) {
    for (const Polygon& piece : m_clipPieces) {
        m_polygon.assign(triangle.begin(), triangle.end());
        for (size_t edge = 0; edge < piece.size() && !m_polygon.empty(); ++edge) {
            KeepLeftOf(piece[edge], piece[(edge + 1) % piece.size()], m_polygon, m_cut);
            m_polygon.swap(m_cut);
        }
        const auto base = static_cast<uint32_t>(m_vertices.size());
        m_vertices.insert(m_vertices.end(), m_polygon.begin(), m_polygon.end());
        // Splits the convex remainder into a fan around its first corner: five corners give (0, 1,
        // 2), (0, 2, 3) and (0, 3, 4). An empty remainder adds nothing.
        for (uint32_t corner = 2; corner < m_polygon.size(); ++corner) {
            m_indices.insert(m_indices.end(), {base, base + corner - 1, base + corner});
        }
    }
}

}  // namespace quillora::inline platform::skeletal
