/*
 * Simulates and draws sprites that live for a short time. Emit adds particles with random starts,
 * OnUpdate ages, moves and removes them and emits more at the steady rate, and Draw works out
 * size, colour and turn from each one's age. Speed and spin are fixed at birth, while lifetime,
 * sizes and colours are read anew, so changing those affects particles already in flight.
 */
#include "platform/render/components/particle_system.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/core/clock.h"
#include "platform/scene/component_type.h"

namespace quillora::inline platform {
namespace {

constexpr int MOST_PARTICLES = 1000;
/// Speed and size vary down to this share, so that a burst is not a perfect ring.
constexpr float LEAST_SHARE = 0.5f;

}  // namespace

void ParticleSystem::Describe(ComponentType<ParticleSystem>& type) {
    type.Field("sprite", &ParticleSystem::sprite)
        .Field("burst", &ParticleSystem::burst)
        .Field("rate", &ParticleSystem::rate)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("area", &ParticleSystem::area)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("spin", &ParticleSystem::spin)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("additive", &ParticleSystem::additive)
        .Method("Emit", &ParticleSystem::Emit);
}
REGISTER_COMPONENT(ParticleSystem, Renderer);

float ParticleSystem::Between(float low, float high) {
    return std::lerp(low, high, std::generate_canonical<float, 24>(m_random));
}

void ParticleSystem::Emit(int count) {
    // Generators start out alike, so the instance id is mixed in to keep two systems from throwing
    // the same pattern.
    m_random.seed(m_random() + Owner().InstanceId());
    // With 950 alive, a call for 100 adds 50; a count of zero or less adds none.
    for (int i = std::min(count, MOST_PARTICLES - ParticleCount()); i > 0; --i) {
        const float angle = glm::radians(direction + spread * Between(-0.5f, 0.5f));
        m_particles.push_back({
            .position = area * Vec2{Between(-0.5f, 0.5f), Between(-0.5f, 0.5f)},
            .velocity = Vec2(std::cos(angle), std::sin(angle)) * startSpeed * Between(LEAST_SHARE, 1.0f),
            .spin = glm::radians(Between(-spin, spin)),
            .scale = Between(LEAST_SHARE, 1.0f),
        });
    }
}

void ParticleSystem::OnUpdate() {
    const float seconds = Clock::DeltaTime();
    for (Particle& particle : m_particles) {
        particle.age += seconds;
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // Removed before emitting, so that the freed places count towards the limit.
    std::erase_if(m_particles, [this](const Particle& particle) { return particle.age >= startLifetime; });
    // Parts of a particle carry over: a rate of 10 at 0.016 seconds adds 0.16 a frame, so the
    // seventh frame reaches 1.12, emits one and keeps 0.12.
    m_due += rate * seconds;
    if (const int count = static_cast<int>(m_due); count > 0) {
        m_due -= static_cast<float>(count);
        Emit(count);
    }
}

void ParticleSystem::Draw(DrawList& list) {
    Paint paint{sprite ? sprite->texture : nullptr, SharedMaterial()};
    if (additive) {
        paint.blend = BlendMode::Additive;
    }
    for (const Particle& particle : m_particles) {
        // A lifetime of 0 would divide by zero, so it counts as finished.
        const float progress = startLifetime > 0.0f ? particle.age / startLifetime : 1.0f;
        const Vec2 half(std::lerp(startSize, endSize, progress) * particle.scale / 2.0f);
        // Positions are relative to the object, so living particles move along with it.
        const Mat4 placed = glm::translate(Owner().WorldMatrix(), Vec3(particle.position, 0.0f));
        paint.color = Lerp(startColor, endColor, progress);
        list.AddQuad(paint, glm::rotate(placed, particle.spin * particle.age, Vec3(0.0f, 0.0f, 1.0f)), {-half, half},
                     sprite ? sprite->UvRect() : WHOLE_TEXTURE);
    }
}

}  // namespace quillora::inline platform
