#include "platform/render/draw_cost.h"

#include <array>
#include <cmath>

namespace quillora::inline platform {
namespace {

/// How many pixels of `bounds` a triangle covers, its corners given in clip space. What lies outside the view's depth
/// or outside the bounds is cut away first, as the device does.
double CoveredPixels(std::array<Vec4, 3> corners, const Rect& bounds, Vec2 size) {
    std::vector<Vec4> polygon(corners.begin(), corners.end());
    // Each limit is a plane in clip space: keep the side where `distance` is not negative, and add the points where an
    // edge crosses it.
    const auto cut = [&polygon](auto distance) {
        std::vector<Vec4> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec4 from = polygon[i];
            const Vec4 to = polygon[(i + 1) % polygon.size()];
            const float a = distance(from);
            const float b = distance(to);
            if (a >= 0.0f) {
                kept.push_back(from);
            }
            if ((a >= 0.0f) != (b >= 0.0f)) {
                kept.push_back(from + (to - from) * (a / (a - b)));
            }
        }
        polygon = std::move(kept);
    };
    // A pixel edge e of a target of n pixels lies at x = w * (2e / n - 1) in clip space.
    const Vec2 low = bounds.min / size * 2.0f - 1.0f;
    const Vec2 high = bounds.max / size * 2.0f - 1.0f;
    cut([](Vec4 p) { return p.z + p.w; });
    cut([](Vec4 p) { return p.w - p.z; });
    cut([&](Vec4 p) { return p.x - p.w * low.x; });
    cut([&](Vec4 p) { return p.w * high.x - p.x; });
    cut([&](Vec4 p) { return p.y - p.w * low.y; });
    cut([&](Vec4 p) { return p.w * high.y - p.y; });
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec4 a = polygon[i];
        const Vec4 b = polygon[(i + 1) % polygon.size()];
        if (a.w <= 0.0f || b.w <= 0.0f) {
            return 0.0;
        }
        const Vec2 from = ClipToPixels(a, size);
        const Vec2 to = ClipToPixels(b, size);
        twice += static_cast<double>(from.x) * to.y - static_cast<double>(to.x) * from.y;
    }
    return std::abs(twice) / 2.0;
}

double Area(const Rect& rect) {
    return rect.IsEmpty() ? 0.0 : static_cast<double>(rect.Width()) * rect.Height();
}

}  // namespace

DrawCost CostOf(const DrawList& list) {
    DrawCost cost;
    double pixels = 0.0;
    const auto& passes = list.Passes();
    for (size_t i = 0; i < passes.size(); ++i) {
        const DrawList::Pass& pass = passes[i];
        const Vec2 size = list.SizeOf(pass.target);
        const Rect whole{Vec2(0.0f), size};
        const Rect framed = pass.scissor ? pass.scissor->Intersection(whole) : whole;
        const double before = pixels;
        pixels += Area(framed) * ((pass.clear ? 1 : 0) + (pass.copyOf ? 1 : 0));

        const size_t end = i + 1 < passes.size() ? passes[i + 1].firstBatch : list.Batches().size();
        for (size_t b = pass.firstBatch; b < end; ++b) {
            const DrawList::Batch& batch = list.Batches()[b];
            const Rect bounds = batch.clip.scissor ? batch.clip.scissor->Intersection(whole) : whole;
            const Mat4 toClip = pass.viewProjection * batch.transform;
            const auto addTriangle = [&](Vec3 a, Vec3 b, Vec3 c) {
                pixels += CoveredPixels({toClip * Vec4(a, 1.0f), toClip * Vec4(b, 1.0f), toClip * Vec4(c, 1.0f)},
                                        bounds, size);
            };
            if (batch.mesh) {
                const MeshData& data = batch.mesh->Data();
                const auto& indices = data.submeshes.at(batch.submesh);
                for (size_t k = 0; k + 3 <= indices.size(); k += 3) {
                    addTriangle(data.positions[indices[k]], data.positions[indices[k + 1]],
                                data.positions[indices[k + 2]]);
                }
            } else {
                const auto& vertices = list.Vertices();
                const auto& indices = list.Indices();
                for (size_t k = batch.firstIndex; k + 3 <= batch.firstIndex + batch.indexCount; k += 3) {
                    addTriangle(vertices[indices[k]].position, vertices[indices[k + 1]].position,
                                vertices[indices[k + 2]].position);
                }
            }
        }
        cost.passes += pixels > before ? 1 : 0;
    }
    cost.pixels = std::llround(pixels);
    return cost;
}

}  // namespace quillora::inline platform
