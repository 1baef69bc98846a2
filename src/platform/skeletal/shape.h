#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/skeletal/rig.h"

namespace quillora::inline platform::skeletal {

/// One offset for each of a shape's `points`; empty when the shape is not deformed.
using Deformation = std::vector<Vec2>;

Deformation Mix(const Deformation& from, const Deformation& to, float amount);

/// The points of a picture, a clipping outline or a path. They ride on one bone, or each is a weighted sum of
/// places on several.
struct Shape {
    /// The share that one bone has in one vertex.
    struct Weight {
        uint32_t vertex;
        int bone;
        float amount;
    };

    size_t vertexCount = 0;
    /// One for each vertex, or, in a weighted shape, one for each weight, in that weight's bone.
    std::vector<Vec2> points;
    std::vector<Weight> weights;

    /// Writes the vertices in figure space. `frame` carries a shape without weights.
    void Place(const Rig& rig, const Affine& frame, const Deformation& deformation, std::vector<Vec2>& vertices) const;
};

/// Where a picture lies on an atlas page. Lengths are pixels and count from the top left.
struct AtlasRegion {
    int page = 0;
    Vec2 corner{0.0f};
    /// The pixels left after trimming, before any turning.
    Vec2 keptSize{0.0f};
    /// Where those pixels begin in the whole picture.
    Vec2 keptOffset{0.0f};
    Vec2 wholeSize{0.0f};
    /// How far the picture is turned anticlockwise on the page: 0, 90, 180 or 270.
    int degrees = 0;
};

/// Named pictures packed on pages.
struct Atlas {
    struct Page {
        std::string image;
        /// Zero when the atlas does not tell; the caller then takes it from the image.
        Vec2 size{0.0f};
    };

    std::vector<Page> pages;
    std::unordered_map<std::string, AtlasRegion> regions;
    /// Page pixels to one unit of the figure.
    float scale = 1.0f;
};

/// The triangles that show an atlas region on the vertices of a shape.
struct Surface {
    int page = NO_INDEX;
    /// Texture coordinates on the page, from its bottom left.
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;

    /// `uvs` count over the whole picture from its top left.
    static Surface OfMesh(const Atlas& atlas, const AtlasRegion& region, std::span<const Vec2> uvs,
                          std::vector<uint32_t> triangles);

    /// Two triangles over the corners that `KeptCorners` gives.
    static Surface OfQuad(const Atlas& atlas, const AtlasRegion& region);
};

/// The corners of the region's kept pixels, as fractions of the whole picture from its top left.
std::array<Vec2, 4> KeptCorners(const AtlasRegion& region);

}  // namespace quillora::inline platform::skeletal
