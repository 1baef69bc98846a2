/*
 * Places the points of a shape in figure space and works out which part of an atlas page covers
 * them. Shape::Place adds the deformation to each point before a bone or the given frame maps it.
 * Surface::OfQuad feeds the corners from KeptCorners to OfMesh, which uses PagePixel to undo
 * trimming and follow the turn on the page.
 */
#include "platform/skeletal/shape.h"

#include <algorithm>

namespace quillora::inline platform::skeletal {
namespace {

// Points past the end count as unmoved, so an empty deformation works everywhere and Mix can blend
// it with a full one.
Vec2 OffsetAt(const Deformation& deformation, size_t index) {
    return index < deformation.size() ? deformation[index] : Vec2(0.0f);
}

Vec2 PagePixel(const AtlasRegion& region, Vec2 uv) {
    const Vec2 kept = uv * region.wholeSize - region.keptOffset;
    switch (region.degrees) {
        case 90:
            // A kept part 30 wide and 10 high takes 10 by 30 pixels here: its top right (30, 0)
            // lands on `corner`, its top left 30 pixels below.
            return region.corner + Vec2(kept.y, region.keptSize.x - kept.x);
        case 180:
            return region.corner + region.keptSize - kept;
        case 270:
            return region.corner + Vec2(region.keptSize.y - kept.y, kept.x);
        default:
            return region.corner + kept;
    }
}

}  // namespace

Deformation Mix(const Deformation& from, const Deformation& to, float amount) {
    Deformation result(std::max(from.size(), to.size()));
    for (size_t i = 0; i < result.size(); ++i) {
        result[i] = glm::mix(OffsetAt(from, i), OffsetAt(to, i), amount);
    }
    return result;
}

void Shape::Place(const Rig& rig, const Affine& frame, const Deformation& deformation,
                  std::vector<Vec2>& vertices) const {
    // The zeros matter for weighted shapes, whose vertices are summed up below.
    vertices.assign(vertexCount, Vec2(0.0f));
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 point = points[i] + OffsetAt(deformation, i);
        if (weights.empty()) {
            vertices[i] = frame.MapPoint(point);
        } else {
            const Weight& weight = weights[i];
            // Places at x = 10 and x = 20 with amounts 0.25 and 0.75 give 17.5. Amounts are not
            // normalised; the deformation has one offset per weight, not per vertex.
            vertices[weight.vertex] += rig.World(weight.bone).MapPoint(point) * weight.amount;
        }
    }
}

Surface Surface::OfMesh(const Atlas& atlas, const AtlasRegion& region, std::span<const Vec2> uvs,
                        std::vector<uint32_t> triangles) {
    Surface surface{region.page, {}, std::move(triangles)};
    // An unknown page size of zero becomes 1 to avoid dividing by zero, but the result is then in
    // pixels, so sizes must be filled in before this call.
    const Vec2 pageSize = glm::max(atlas.pages[region.page].size, Vec2(1.0f));
    for (const Vec2 uv : uvs) {
        const Vec2 fromTop = PagePixel(region, uv) / pageSize;
        surface.uvs.emplace_back(fromTop.x, 1.0f - fromTop.y);
    }
    return surface;
}

Surface Surface::OfQuad(const Atlas& atlas, const AtlasRegion& region) {
    // Corners run from the top left through the top right; both triangles share the diagonal from
    // 0 to 2. The shape's vertices must follow the same order.
    return OfMesh(atlas, region, KeptCorners(region), {0, 1, 2, 2, 3, 0});
}

std::array<Vec2, 4> KeptCorners(const AtlasRegion& region) {
    const Vec2 whole = glm::max(region.wholeSize, Vec2(1.0f));
    const Vec2 low = region.keptOffset / whole;
    const Vec2 high = (region.keptOffset + region.keptSize) / whole;
    return {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)};
}

}  // namespace quillora::inline platform::skeletal
