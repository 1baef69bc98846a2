#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace quillora::inline platform {

struct Vertex {
    Vec3 position{};
    Vec2 uv{};
    Pixel color{255, 255, 255, 255};
    /// What the texture's black becomes, for figures with a two-colour tint.
    Pixel dark{};
};

/// What triangles are drawn with.
struct Paint {
    /// Absent: the material's main texture, else white.
    TexturePtr texture;
    /// Absent: the default material.
    MaterialPtr material;
    /// Multiplies the vertices' colours, as the material's colour does.
    Color color;
    /// Absent: the material's.
    std::optional<BlendMode> blend;
};

/// Limits drawing to a part of the target. Everything is in the target's pixels.
struct ClipRegion {
    std::optional<Rect> scissor;
    /// When set, what is drawn takes on the alpha of this texture, laid out as `maskShape`.
    TexturePtr mask;
    NineSlice maskShape;

    bool operator==(const ClipRegion&) const = default;
};

inline constexpr Rect WHOLE_TEXTURE{Vec2(0.0f), Vec2(1.0f)};

/// Where a point of clip space that lies in front of the view (w above 0) lands on a target of `size` pixels.
inline Vec2 ClipToPixels(Vec4 clip, Vec2 size) {
    return (Vec2(clip) / clip.w * 0.5f + 0.5f) * size;
}

/// Everything that one frame draws, in order. Neighbouring triangles with the same paint share a batch. Two lists that
/// compare equal give the same picture, which is how an unchanged frame is recognised.
class DrawList {
public:
    /// A run of drawing into one target through one view.
    struct Pass {
        /// Absent: the screen.
        TexturePtr target;
        Mat4 viewProjection{1.0f};
        std::optional<Color> clear;
        /// When set, the pass begins by copying this (absent: the screen) over its target, scaled to fit.
        std::optional<TexturePtr> copyOf;
        /// The part of `copyOf` that is copied, as shares of its size; absent: all of it.
        std::optional<Rect> copyPart;
        size_t firstBatch = 0;
        /// The frame in the target's pixels: its clearing, its copy and all its batches stay inside.
        std::optional<Rect> scissor;

        bool operator==(const Pass&) const = default;
    };

    struct Batch {
        MaterialPtr material;
        TexturePtr texture;
        std::uint64_t materialRevision = 0;
        std::uint64_t textureRevision = 0;
        BlendMode blend = BlendMode::Alpha;
        ClipRegion clip;
        /// Either a range of the list's own indices, or a submesh.
        size_t firstIndex = 0;
        size_t indexCount = 0;
        MeshPtr mesh;
        size_t submesh = 0;
        Mat4 transform{1.0f};

        bool operator==(const Batch&) const = default;
    };

    /// Empties the list, keeping its memory.
    void Reset(glm::ivec2 screenSize);

    void BeginPass(TexturePtr target, const Mat4& viewProjection, std::optional<Color> clear = {});
    /// A pass over all of `target` that shows `source` through a material.
    void Blit(TexturePtr source, TexturePtr target, MaterialPtr material = {}, BlendMode blend = BlendMode::Opaque);
    /// Copies one target, or a part of it given as shares of its size, over another. Unlike Blit it can read the
    /// screen.
    void Copy(TexturePtr source, TexturePtr target, std::optional<Rect> part = {});

    /// The current pass's target in pixels, and its view.
    Vec2 TargetSize() const { return SizeOf(m_passes.back().target); }
    Vec2 SizeOf(const TexturePtr& target) const { return target ? target->Size() : Vec2(m_screenSize); }
    const Mat4& ViewProjection() const { return m_passes.back().viewProjection; }
    /// Where a point of the world lands, in the target's pixels.
    Vec2 ToPixels(Vec3 world) const;

    /// Keeps the passes that begin from now on inside this part of their targets, given as shares of the target's
    /// size, until it is set again; a pass that has begun keeps its frame.
    void SetFrame(std::optional<Rect> shares) { m_frame = shares; }
    /// Holds until it is set again or the pass ends. It narrows the pass's frame, never widens it.
    void SetClip(ClipRegion clip) { m_clip = std::move(clip); }
    const ClipRegion& CurrentClip() const { return m_clip; }
    /// Multiplies the alpha of all triangles from here to the end of the pass.
    void SetOpacity(float opacity) { m_opacity = opacity; }

    /// `transform` leads from the given coordinates to the world. Indices must name given vertices.
    void AddTriangles(const Paint& paint, const Mat4& transform, std::span<const Vertex> vertices,
                      std::span<const std::uint16_t> indices);
    void AddQuad(const Paint& paint, const Mat4& transform, const Rect& area, const Rect& uv = WHOLE_TEXTURE);
    void AddNineSlice(const Paint& paint, const Mat4& transform, const NineSlice& slice);
    void AddMesh(const MaterialPtr& material, const Mat4& transform, const MeshPtr& mesh, size_t submesh);

    glm::ivec2 ScreenSize() const { return m_screenSize; }
    const std::vector<Pass>& Passes() const { return m_passes; }
    const std::vector<Batch>& Batches() const { return m_batches; }
    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }

    /// Where a batch of this pass lands in its target's pixels, before its clip; none for a mesh or for a batch that
    /// reaches behind the view.
    std::optional<Rect> PixelBounds(const Pass& pass, const Batch& batch) const;
    /// The whole pixels that the current pass has drawn on so far, inside its frame.
    Rect DrawnPixels() const;
    /// Narrows the current pass's frame, and so what its clear touches, to this part of its target in pixels.
    void NarrowPass(const Rect& pixels);

    /// Leaves out the work whose pixels are all painted over opaquely before anything reads them: a clear or a copy
    /// that the next opaque layer covers, and a batch that lies wholly under an opaque quad drawn after it. The picture
    /// stays the same; a software renderer is spared filling those pixels.
    void DropHiddenWork();

    bool operator==(const DrawList& other) const;

private:
    Batch& BatchFor(const MaterialPtr& material, const TexturePtr& texture, BlendMode blend);
    Batch& AddBatch(const MaterialPtr& material, const TexturePtr& texture, BlendMode blend);
    /// The clip within the current pass's frame.
    ClipRegion FramedClip() const;

    glm::ivec2 m_screenSize{};
    std::vector<Pass> m_passes;
    std::vector<Batch> m_batches;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    ClipRegion m_clip;
    std::optional<Rect> m_frame;
    float m_opacity = 1.0f;
};

/// The upright rectangle around a transformed one.
Rect TransformBounds(const Mat4& transform, const Rect& area);

/// The view in which world units are the pixels of a target of this size, from its bottom-left corner.
Mat4 PixelProjection(Vec2 size);

}  // namespace quillora::inline platform
