#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

struct Particle {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    glm::vec4 Color{1.0f};
    float Size = 0.1f;
    float Age = 0.0f;
    float Life = 1.0f;
    float Gravity = 9.8f;
    bool Glows = false;  // drawn additively (sparks)
    int BurstsInto = 0;  // a rocket: sparks it bursts into at the end of its life
};

// Simple CPU particles for the game's effects. Deterministic for a seed so
// tests and screenshots repeat.
class ParticleSystem {
public:
    explicit ParticleSystem(std::uint32_t seed = 0x5eed) : _state(seed ? seed : 1) {}

    // Block chips flying from a hit point.
    void EmitImpact(glm::vec3 position, glm::vec4 color, int count = 14);
    // Rockets rising from a point and bursting into coloured sparks.
    void EmitFireworks(glm::vec3 position, int rockets = 5);

    void Step(float dt);
    void Clear() { _particles.clear(); }
    const std::vector<Particle>& Live() const { return _particles; }

private:
    float Random01();
    glm::vec3 RandomUnit();
    void Burst(const Particle& rocket);

    std::vector<Particle> _particles;
    std::uint32_t _state;
};

}  // namespace Engine
