// What a frame may leave out because it would be painted over before anyone sees it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/draw_list.h"
#include "platform/render/shader.h"

namespace quillora::inline platform {
namespace {

/// Whole pixels, from the first to one past the last.
struct PixelBox {
    glm::ivec2 min{0};
    glm::ivec2 max{0};

    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    bool Inside(const PixelBox& other) const {
        return glm::all(glm::greaterThanEqual(min, other.min)) && glm::all(glm::lessThanEqual(max, other.max));
    }
};

/// The pixels that anything drawn inside `area` may touch.
PixelBox Touched(const Rect& area) {
    return {glm::ivec2(glm::floor(area.min)), glm::ivec2(glm::ceil(area.max))};
}

/// The pixels whose centres a filled `area` certainly covers, wherever an edge's own pixels fall.
PixelBox Filled(const Rect& area) {
    constexpr float MARGIN = 1e-3f;
    return {glm::ivec2(glm::ceil(area.min - 0.5f + MARGIN)), glm::ivec2(glm::floor(area.max - 0.5f - MARGIN)) + 1};
}

/// For each target met so far, walking the list from its end, the parts that are painted over opaquely later before
/// anything reads them.
class CoveredAhead {
public:
    bool Covers(const TexturePtr& target, const PixelBox& box) const {
        const auto found = std::ranges::find(m_targets, target, &Target::target);
        return box.IsEmpty() ||
               (found != m_targets.end() &&
                std::ranges::any_of(found->boxes, [&](const PixelBox& cover) { return box.Inside(cover); }));
    }
    void Add(const TexturePtr& target, const PixelBox& box) {
        if (box.IsEmpty()) {
            return;
        }
        auto found = std::ranges::find(m_targets, target, &Target::target);
        if (found == m_targets.end()) {
            found = m_targets.insert(m_targets.end(), {target, {}});
        }
        found->boxes.push_back(box);
    }
    /// What is read earlier than the covers needs its pixels as they are then.
    void Read(const std::function<bool(const Texture&)>& reads) {
        std::erase_if(m_targets, [&](const Target& covers) { return covers.target && reads(*covers.target); });
    }
    void ReadScreen() {
        std::erase_if(m_targets, [](const Target& covers) { return !covers.target; });
    }

private:
    struct Target {
        TexturePtr target;
        std::vector<PixelBox> boxes;
    };
    std::vector<Target> m_targets;
};

}  // namespace

void DrawList::DropHiddenWork() {
    CoveredAhead covered;
    for (size_t p = m_passes.size(); p-- > 0;) {
        Pass& pass = m_passes[p];
        const Vec2 size = SizeOf(pass.target);
        const Rect whole{Vec2(0.0f), size};
        // Where a vertex lands in the target's pixels; nowhere when it lies behind the view.
        const auto pixelsOf = [&](Vec3 world) {
            const Vec4 clip = pass.viewProjection * Vec4(world, 1.0f);
            return clip.w > 0.0f ? ClipToPixels(clip, size) : Vec2(NAN);
        };
        // Whether the device keeps a vertex, rather than cutting it off at the near or the far plane.
        const auto withinDepth = [&](Vec3 world) {
            const Vec4 clip = pass.viewProjection * Vec4(world, 1.0f);
            return clip.w > 0.0f && std::abs(clip.z) <= clip.w;
        };
        const size_t end = p + 1 < m_passes.size() ? m_passes[p + 1].firstBatch : m_batches.size();
        for (size_t b = end; b-- > pass.firstBatch;) {
            Batch& batch = m_batches[b];
            const auto reads = [&batch](const Texture& texture) {
                return batch.texture.get() == &texture || batch.material->Holds(texture) ||
                       batch.clip.mask.get() == &texture;
            };
            if (batch.mesh) {
                // A mesh's triangles are not in the list, so it neither hides nor is hidden.
                covered.Read(reads);
                continue;
            }
            if (batch.indexCount == 0) {
                continue;
            }
            const Rect clip = batch.clip.scissor ? batch.clip.scissor->Intersection(whole) : whole;
            const std::optional<Rect> bounds = PixelBounds(pass, batch);
            if (bounds && covered.Covers(pass.target, Touched(bounds->Intersection(clip)))) {
                batch.indexCount = 0;
                continue;
            }
            covered.Read(reads);
            const Shader& shader = *batch.material->GetShader();
            if (batch.blend != BlendMode::Opaque || batch.clip.mask || shader.depthTest ||
                batch.material->Cull() != CullMode::Off) {
                continue;
            }
            // Each quad that fills an upright rectangle paints over all beneath it.
            for (size_t i = batch.firstIndex; i + 6 <= batch.firstIndex + batch.indexCount; i += 6) {
                Rect quad{Vec2(INFINITY), Vec2(-INFINITY)};
                double area = 0.0;
                bool kept = true;
                for (size_t t = i; t < i + 6; ++t) {
                    kept = kept && withinDepth(m_vertices[m_indices[t]].position);
                }
                for (size_t t = i; kept && t < i + 6; t += 3) {
                    const Vec2 a = pixelsOf(m_vertices[m_indices[t]].position);
                    const Vec2 c = pixelsOf(m_vertices[m_indices[t + 1]].position);
                    const Vec2 d = pixelsOf(m_vertices[m_indices[t + 2]].position);
                    area += std::abs(static_cast<double>(c.x - a.x) * (d.y - a.y) -
                                     static_cast<double>(d.x - a.x) * (c.y - a.y)) /
                            2.0;
                    quad = {glm::min(quad.min, glm::min(a, glm::min(c, d))),
                            glm::max(quad.max, glm::max(a, glm::max(c, d)))};
                }
                const double box = static_cast<double>(quad.Width()) * quad.Height();
                // Two triangles fill their bounds only when they do not overlap and leave no gap.
                if (kept && std::isfinite(box) && box > 0.0 && std::abs(area - box) <= 1e-4 * box) {
                    covered.Add(pass.target, Filled(quad.Intersection(clip)));
                }
            }
        }

        // A pass begins with its copy and then its clear, both inside its frame.
        const Rect framed = pass.scissor ? pass.scissor->Intersection(whole) : whole;
        const PixelBox frame = Touched(framed);
        if (pass.clear) {
            if (covered.Covers(pass.target, frame)) {
                pass.clear.reset();
            } else {
                covered.Add(pass.target, frame);
            }
        }
        if (pass.copyOf) {
            if (covered.Covers(pass.target, frame)) {
                pass.copyOf.reset();
                pass.copyPart.reset();
            } else {
                if (*pass.copyOf) {
                    const Texture* source = pass.copyOf->get();
                    covered.Read([source](const Texture& texture) { return &texture == source; });
                } else {
                    covered.ReadScreen();
                }
                covered.Add(pass.target, frame);
            }
        }
    }
}

}  // namespace quillora::inline platform
