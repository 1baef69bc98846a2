/*
 * Gives a group the step that animates it. The build methods load the children and create a step
 * from the node's settings, which m_animation then holds; from there on Run(dt) moves the
 * animation forward by dt milliseconds. Sequences switch whole child groups on and off, scrolling
 * and breathing write shader vectors into materials set up beforehand, and the camera fade sets
 * sprite alpha directly. Some steps keep references to their group or node, so both must outlive
 * the step.
 */
#include <cmath>
#include <map>

#include "canvas/runtime/canvas_manager.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/render/components/sprite_renderer.h"

// The kinds that animate their subtree by themselves: sequences of frames, scrolling textures, breathing by a height
// map, and fading with the camera's zoom.
namespace quillora::canvas {
namespace {

constexpr int PHASE_RANGE_MS = 10000;
/// Radians a millisecond at speed 1: one breath lasts about 3.1 s.
constexpr float BREATH_RATE = 0.002f;

// The times are the moments at which frames end, counted from the start of the sequence, not the
// length of each frame. A Run moves on by one frame at most, even when dt spans several. Where
// there are more times than children, the surplus frames show no child.
class SequenceStep : public GroupStep {
public:
    SequenceStep(CanvasGroup& group, std::vector<int> times, bool loop)
        : m_group(group), m_times(std::move(times)), m_loop(loop) {}

    void Run(int dt) override {
        m_time += dt;
        if (m_time < m_times[static_cast<size_t>(m_frame)]) {
            return;
        }
        ++m_frame;
        if (m_frame >= static_cast<int>(m_times.size())) {
            if (!m_loop) {
                // The last frame stays, and the sequence is over.
                if (m_group.IsStep(this)) {
                    // The group may let go of this step here, so Run returns without touching its
                    // members again.
                    m_group.SetStep(nullptr);
                }
                return;
            }
            m_frame %= static_cast<int>(m_times.size());
        }
        const auto& children = m_group.Children();
        for (size_t i = 0; i < children.size(); ++i) {
            children[i]->Show(static_cast<int>(i) == m_frame);
        }
        // Taken modulo the new frame's end time, which changes nothing until the sequence wraps.
        // With times 100, 200 and 300, the clock stays at 100 on entering frame 1 and at 200 on
        // entering frame 2; at 300 frame 0 returns and 300 % 100 restarts the clock at 0.
        m_time %= m_times[static_cast<size_t>(m_frame)];
    }

private:
    CanvasGroup& m_group;
    std::vector<int> m_times;
    bool m_loop;
    int m_time = 0;
    int m_frame = 0;
};

class ScrollStep : public GroupStep {
public:
    ScrollStep(MaterialPtr material, Vec2 speed) : m_mat(std::move(material)), m_speed(speed) {}

    void Run(int dt) override {
        m_animTime += dt;
        const Vec2 moved = m_offset + m_speed * static_cast<float>(dt);
        // Only the fraction is kept, with its sign, so the offset stays between -1 and 1 and loses
        // no precision over a long run: 0.9 + 0.2 becomes 0.1, and -0.9 - 0.2 becomes -0.1.
        m_offset = {moved.x - std::trunc(moved.x), moved.y - std::trunc(moved.y)};
        m_mat->SetVector("_Offset", {m_offset, 0.0f, 0.0f});
    }

private:
    MaterialPtr m_mat;
    Vec2 m_speed;
    Vec2 m_offset{0.0f};
    int m_animTime = 0;
};

// Four sine waves, one for each channel of the height map, shared by all targets so that the
// images move together. A target differs only in its weights, which are already divided by its
// texture's size.
class BreathStep : public GroupStep {
public:
    struct Target {
        MaterialPtr material;
        Vec4 rg;
        Vec4 ba;
    };

    BreathStep(const BreathNode& node, std::vector<Target> targets, Vec4 phases)
        : m_node(node), m_targets(std::move(targets)), m_phases(phases) {}

    void Run(int dt) override {
        m_animTime += dt;
        const Vec4 speeds{m_node.speedR, m_node.speedG, m_node.speedB, m_node.speedA};
        Vec4 wave;
        for (int c = 0; c < 4; ++c) {
            // The phase is in milliseconds and is added before the speed applies, so it shifts the
            // start of the wave. Speed 2 halves the breath to about 1.6 s, and speed 0 holds the
            // channel still.
            wave[c] = std::sin((static_cast<float>(m_animTime) + m_phases[c]) * BREATH_RATE * speeds[c]);
        }
        for (const Target& target : m_targets) {
            target.material->SetVector(
                "_OffsetRG", {wave.r * target.rg.x, wave.r * target.rg.y, wave.g * target.rg.z, wave.g * target.rg.w});
            target.material->SetVector(
                "_OffsetBA", {wave.b * target.ba.x, wave.b * target.ba.y, wave.a * target.ba.z, wave.a * target.ba.w});
        }
    }

private:
    const BreathNode& m_node;
    std::vector<Target> m_targets;
    Vec4 m_phases;
    int m_animTime = 0;
};

// Holds no time of its own: the alpha follows from the current zoom alone. With scales 1 to 3 and
// alphas 0 to 1, a camera scale of 2 gives k = 0.5 and alpha 0.5; outside the range the nearer end
// holds.
class CameraAlphaStep : public GroupStep {
public:
    CameraAlphaStep(CanvasGroup& group, const CameraAlphaNode& node) : m_group(group), m_node(node) {}

    void Run(int /*dt*/) override {
        const float k = std::clamp(
            (CanvasManager::CameraScale() - m_node.scaleFrom) / (m_node.scaleTo - m_node.scaleFrom), 0.0f, 1.0f);
        const float alpha = m_node.scaleAlphaFrom + (m_node.scaleAlphaTo - m_node.scaleAlphaFrom) * k;
        m_group.ForEach([alpha](CanvasGroup& group) {
            for (const Handle<SpriteRenderer>& sprite : group.Visuals<SpriteRenderer>()) {
                sprite->color.a = alpha;
            }
        });
    }

private:
    CanvasGroup& m_group;
    const CameraAlphaNode& m_node;
};

}  // namespace

void CanvasGroup::BuildSequence(CanvasObject& owner, bool shown, const std::string& layer) {
    const auto& node = static_cast<const SequenceNode&>(*m_desc);
    if (node.times.empty()) {
        return;
    }
    std::vector<int> times;
    for (const std::string& entry : Split(node.times, ';')) {
        const int ms = KeyTime(ParseFloat(entry).value_or(0.0f));
        // A time of zero would make the modulo in SequenceStep::Run divide by zero, so it counts
        // as 1 ms.
        times.push_back(ms == 0 ? 1 : ms);
    }
    LoadChildren(owner, shown, layer);
    if (m_children.empty() || times.size() < 2) {
        return;
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->Show(i == 0);
    }
    // Made only when there are children and at least two times; otherwise the children stay as
    // LoadChildren left them.
    m_animation = std::make_shared<SequenceStep>(*this, std::move(times), node.loop);
}

void CanvasGroup::BuildScroll(CanvasObject& owner, bool shown, const std::string& layer) {
    LoadChildren(owner, shown, layer);
    const auto& node = static_cast<const ScrollNode&>(*m_desc);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetScrollAnim(node.speedx, node.speedy, node.perspx, node.perspy, node.scalex, node.scaley);
    }
}

void CanvasGroup::SetScrollAnim(float speedx, float speedy, float perspx, float perspy, float scalex, float scaley) {
    MaterialPtr material;
    for (const Handle<SpriteRenderer>& sprite : Visuals<SpriteRenderer>()) {
        sprite->SetMaterial(CanvasManager::Material("Scroll"));
        // Called between setting and fetching the material, so that the pointer kept for the step
        // is this sprite's own and its vectors don't reach other users of "Scroll".
        sprite->OwnMaterial();
        material = sprite->SharedMaterial();
    }
    if (!material) {
        return;
    }
    // The sign of each perspective value picks the side that shrinks, and the opposite side stays
    // at 1. A perspy of -0.25 gives x = 0.75 and z = 1; 0.25 gives x = 1 and z = 0.75.
    material->SetVector("_Perspective", {perspy < 0.0f ? 1.0f + perspy : 1.0f, perspx < 0.0f ? 1.0f + perspx : 1.0f,
                                         perspy > 0.0f ? 1.0f - perspy : 1.0f, perspx > 0.0f ? 1.0f - perspx : 1.0f});
    material->SetVector("_Scale", {1.0f / scalex, 1.0f / scaley, 0.0f, 0.0f});
    // Speeds are given per second, while the step counts in milliseconds.
    m_animation = std::make_shared<ScrollStep>(material, Vec2(speedx, speedy) / 1000.0f);
}

// Needs the subtree's sprites and their textures to be in place, since it collects its targets
// from them.
void CanvasGroup::ApplyBreathAnim() {
    const auto& node = static_cast<const BreathNode&>(*m_desc);
    Vec4 phases;
    for (int c = 0; c < 4; ++c) {
        phases[c] = static_cast<float>(RandomInt(0, PHASE_RANGE_MS));
    }
    const TexturePtr heightmap = node.heightmap.empty() ? nullptr : LoadTexture(node.heightmap);

    // Where each image lies in the breath node's frame; the largest is the rectangle that the height map covers.
    std::map<const SceneNode*, std::pair<Vec2, Vec2>> transforms;
    Vec2 baseSize{0.0f};
    Vec2 basePos{0.0f};
    node.ForEach(
        [&](const SceneNode& each, Vec2 pos, float scale) {
            if (each.Kind() != "image") {
                return;
            }
            const auto& image = static_cast<const ImageNode&>(each);
            const Vec2 size = image.GetSize() * scale;
            // The pivot is a fraction of the scaled size. At pos 0 and scale 2, a 100 x 50 image
            // at (10, 0) with pivot (0.5, 0.5) has size 200 x 100 and origin (-80, -50).
            const Vec2 origin = pos + image.GetPos() * scale - image.GetPivot() * size;
            transforms[&each] = {origin, size};
            // A new base must be no smaller on either side and larger on at least one, within
            // 0.01. Against 200 x 100, an image of 300 x 80 doesn't replace it, and among equals
            // the first stays.
            if (size.x > baseSize.x - 0.01f && size.y > baseSize.y - 0.01f &&
                (size.x > baseSize.x + 0.01f || size.y > baseSize.y + 0.01f)) {
                baseSize = size;
                basePos = origin;
            }
        },
        Vec2(0.0f), 1.0f);

    std::vector<BreathStep::Target> targets;
    ForEach([&](CanvasGroup& group) {
        for (const Handle<SpriteRenderer>& sprite : group.Visuals<SpriteRenderer>()) {
            if (!sprite->sprite || !sprite->sprite->texture) {
                continue;
            }
            sprite->SetMaterial(CanvasManager::Material("Displace"));
            MaterialPtr material = (sprite->OwnMaterial(), sprite->SharedMaterial());
            const Vec2 texels = sprite->sprite->texture->Size();
            targets.push_back({material,
                               {node.weightRX / texels.x, node.weightRY / texels.y, node.weightGX / texels.x,
                                node.weightGY / texels.y},
                               {node.weightBX / texels.x, node.weightBY / texels.y, node.weightAX / texels.x,
                                node.weightAY / texels.y}});
            if (heightmap) {
                material->SetTexture("_HeightTex", heightmap);
            }
            // The lookup goes by the node's address, so it finds only groups whose description is
            // the very node visited above.
            const auto found = transforms.find(group.Desc().get());
            if (found != transforms.end() && baseSize.x > 0.0f && baseSize.y > 0.0f) {
                const auto& [origin, size] = found->second;
                // Gives the image's place as fractions of the base rectangle, so that all images
                // sample one continuous height map. An origin 100 x 50 into a 400 x 200 base with
                // size 200 x 100 gives (0.25, 0.25, 0.5, 0.5).
                material->SetVector("_HTCTransform", {(origin - basePos) / baseSize, size / baseSize});
            }
        }
    });
    if (!targets.empty()) {
        m_animation = std::make_shared<BreathStep>(node, std::move(targets), phases);
    }
}

void CanvasGroup::BuildCameraAlpha(CanvasObject& owner, bool shown, const std::string& layer) {
    const auto& node = static_cast<const CameraAlphaNode&>(*m_desc);
    // Keeps the divisor in CameraAlphaStep::Run above zero; with an empty or reversed range the
    // sprites keep their alpha. The step can be made before the children load because it walks the
    // subtree anew on each Run.
    if (node.scaleTo > node.scaleFrom) {
        m_animation = std::make_shared<CameraAlphaStep>(*this, node);
    }
    LoadChildren(owner, shown, layer);
}

}  // namespace quillora::canvas
