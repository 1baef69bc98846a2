#pragma once

#include <random>
#include <vector>

#include "platform/render/components/renderer.h"

namespace quillora::inline platform {

/// Throws out short-lived sprites from its object, in the object's own units. It serves the world and canvases alike.
class ParticleSystem : public Renderer {
public:
    static void Describe(ComponentType<ParticleSystem>& type);
    void Draw(DrawList& list) override;

    void Emit(int count);
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }

    SpritePtr sprite;
    /// Emitted at once whenever it becomes active, and then each second.
    int burst = 0;
    float rate = 0.0f;
    float startLifetime = 1.0f;
    float startSpeed = 200.0f;
    /// Degrees from the x axis, and the width of the fan around that.
    float direction = 90.0f;
    float spread = 360.0f;
    /// They start anywhere in a rectangle of this size.
    Vec2 area{0.0f};
    Vec2 gravity{0.0f};
    /// At most this many degrees a second, either way.
    float spin = 0.0f;
    float startSize = 32.0f;
    float endSize = 0.0f;
    Color startColor;
    Color endColor = Color::White().WithAlpha(0.0f);
    bool additive = false;

protected:
    void OnEnable() override { Emit(burst); }
    void OnDisable() override { m_particles.clear(); }
    void OnUpdate() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float spin;
        float scale;
        float age = 0.0f;
    };

    float Between(float low, float high);

    std::vector<Particle> m_particles;
    float m_due = 0.0f;
    /// Its own, so that decoration does not use up the app's seeded numbers.
    std::minstd_rand m_random;
};

}  // namespace quillora::inline platform
