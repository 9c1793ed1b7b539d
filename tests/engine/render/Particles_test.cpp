/*
 * Steps a seeded particle system by hand at fixed time steps, with no renderer or scene, and
 * inspects the live particles after each stretch of time. Emit calls add particles, Step moves,
 * spawns and retires them, and Live shows what is left. Because the seed is given to the
 * constructor, a run can be repeated exactly.
 */
#include "engine/render/Particles.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Particles, ImpactChipsFlyOutFallAndFade) {
    ParticleSystem particles(7);
    const glm::vec3 hit{3.0f, 10.0f, -2.0f};
    particles.EmitImpact(hit, {0.5f, 0.4f, 0.3f, 1.0f}, 12);
    ASSERT_EQ(particles.Live().size(), 12u);
    for (const Particle& p : particles.Live()) EXPECT_GT(p.Velocity.y, 0.0f) << "chips jump up off the face";
    // Thirty steps of 1/60 s make 0.5 s, when chips must still be alive to measure their spread;
    // the sixty steps further down bring the total to 1.5 s.
    for (int i = 0; i < 30; ++i) particles.Step(1.0f / 60.0f);
    float spread = 0.0f;
    for (const Particle& p : particles.Live()) spread = std::max(spread, glm::length(p.Position - hit));
    EXPECT_GT(spread, 0.3f);
    for (int i = 0; i < 60; ++i) particles.Step(1.0f / 60.0f);
    EXPECT_TRUE(particles.Live().empty()) << "all gone within 1.5 s";
}

TEST(Particles, FireworkRocketsRiseThenBurstIntoSparks) {
    ParticleSystem particles(11);
    particles.EmitFireworks({0, 0, 0}, 3);
    ASSERT_EQ(particles.Live().size(), 3u);
    std::size_t most = 0;
    float highest = 0.0f;
    // The peaks are tracked on every step of these 2.5 s because both the rockets and their sparks
    // are short-lived, and a single look at the end could miss them.
    for (int i = 0; i < 150; ++i) {
        particles.Step(1.0f / 60.0f);
        most = std::max(most, particles.Live().size());
        for (const Particle& p : particles.Live()) highest = std::max(highest, p.Position.y);
    }
    EXPECT_GT(highest, 5.0f) << "rockets climb";
    EXPECT_GE(most, 60u) << "at least one burst of sparks";
    for (int i = 0; i < 300; ++i) particles.Step(1.0f / 60.0f);
    EXPECT_TRUE(particles.Live().empty());
}

TEST(Particles, SameSeedSameShow) {
    ParticleSystem a(3), b(3);
    a.EmitImpact({0, 0, 0}, glm::vec4(1.0f));
    b.EmitImpact({0, 0, 0}, glm::vec4(1.0f));
    a.Step(0.1f);
    b.Step(0.1f);
    ASSERT_EQ(a.Live().size(), b.Live().size());
    // Positions are compared without tolerance: the same seed and the same order of calls must
    // give identical values.
    for (std::size_t i = 0; i < a.Live().size(); ++i) EXPECT_EQ(a.Live()[i].Position, b.Live()[i].Position);
}

}  // namespace
}  // namespace Engine
