/*
 * Moves short-lived particles and spawns new ones from a seeded generator. The emitters append to
 * one shared list up to a fixed cap, and Step ages, moves and removes what is there, turning
 * expired rockets into sparks. Each random draw advances the same state, so adding or reordering
 * draws changes every later effect for a given seed.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr std::size_t kMaxParticles = 4096;

const glm::vec4 kFireworkColors[] = {
    {1.0f, 0.32f, 0.25f, 1.0f}, {1.0f, 0.85f, 0.25f, 1.0f}, {0.35f, 1.0f, 0.45f, 1.0f},
    {0.35f, 0.75f, 1.0f, 1.0f}, {0.95f, 0.45f, 1.0f, 1.0f},
};
}  // namespace

// Gives a value from 0 up to but not including 1. The state must not be 0, which xorshift would
// repeat for ever; the constructor replaces a zero seed with 1.
float ParticleSystem::Random01() {
    // xorshift32: cheap and the same everywhere.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // 24 bits fit a float exactly, so the largest result, 0xffffff / 0x1000000, doesn't round up
    // to 1.
    return static_cast<float>(_state & 0xffffff) / static_cast<float>(0x1000000);
}

glm::vec3 ParticleSystem::RandomUnit() {
    // Height drawn evenly from -1 to 1 with an even angle spreads directions evenly over the
    // sphere, with no crowding at the poles.
    const float z = Random01() * 2.0f - 1.0f;
    const float a = Random01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

void ParticleSystem::EmitImpact(glm::vec3 position, glm::vec4 color, int count) {
    for (int i = 0; i < count && _particles.size() < kMaxParticles; ++i) {
        Particle p;
        p.Position = position + RandomUnit() * 0.08f;
        glm::vec3 dir = RandomUnit();
        // Chips fly upwards; y is at least 0.4, so the vector given to normalize is never zero.
        dir.y = std::abs(dir.y) + 0.4f;
        p.Velocity = glm::normalize(dir) * (1.5f + Random01() * 2.0f);
        const float shade = 0.75f + Random01() * 0.35f;
        p.Color = glm::vec4(glm::min(glm::vec3(color) * shade, glm::vec3(1.0f)), color.a);
        p.Size = 0.06f + Random01() * 0.06f;
        p.Life = 0.45f + Random01() * 0.35f;
        p.Gravity = 14.0f;
        _particles.push_back(p);
    }
}

void ParticleSystem::EmitFireworks(glm::vec3 position, int rockets) {
    for (int i = 0; i < rockets && _particles.size() < kMaxParticles; ++i) {
        Particle p;
        p.Position = position + glm::vec3(Random01() - 0.5f, 0.0f, Random01() - 0.5f) * 2.0f;
        p.Velocity = {(Random01() - 0.5f) * 2.0f, 11.0f + Random01() * 4.0f, (Random01() - 0.5f) * 2.0f};
        p.Color = {1.0f, 0.9f, 0.7f, 1.0f};
        p.Size = 0.18f;
        // Later rockets live longer, so the bursts tend to follow one another: the first lasts 0.8
        // to 1.3 s, the fifth 1.4 to 1.9 s.
        p.Life = 0.8f + Random01() * 0.5f + static_cast<float>(i) * 0.15f;
        p.Gravity = 6.0f;
        p.Glows = true;
        p.BurstsInto = 60;
        _particles.push_back(p);
    }
}

void ParticleSystem::Burst(const Particle& rocket) {
    // A draw of 0.5 gives 2.5, cut to index 2, the green.
    const glm::vec4 color = kFireworkColors[static_cast<std::size_t>(Random01() * 5.0f) % 5];
    for (int i = 0; i < rocket.BurstsInto && _particles.size() < kMaxParticles; ++i) {
        Particle s;
        s.Position = rocket.Position;
        s.Velocity = rocket.Velocity * 0.2f + RandomUnit() * (5.0f + Random01() * 2.0f);
        s.Color = color;
        s.Size = 0.16f;
        s.Life = 1.0f + Random01() * 0.6f;
        s.Gravity = 3.0f;
        s.Glows = true;
        _particles.push_back(s);
    }
}

void ParticleSystem::Step(float dt) {
    // Rockets are copied out because Burst appends to _particles, which could reallocate it in the
    // middle of the loop.
    std::vector<Particle> rockets;
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity.y -= p.Gravity * dt;
        // At dt = 0.1 this keeps 92% of the speed. The floor of 0 matters from dt = 1.25 on, where
        // a negative factor would turn particles back.
        p.Velocity *= std::max(0.0f, 1.0f - 0.8f * dt);  // air drag
        p.Position += p.Velocity * dt;
        if (p.Age >= p.Life && p.BurstsInto > 0) rockets.push_back(p);
    }
    // Removing the dead first makes room under the cap for the sparks, which start to age in the
    // next step.
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Life; });
    for (const Particle& r : rockets) Burst(r);
}

}  // namespace Engine
