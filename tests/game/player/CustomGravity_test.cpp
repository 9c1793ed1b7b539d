/*
 * Checks that gravity at a point is the sum of what the registered sources give, with the up axis
 * pointing the opposite way. A source enters one list shared by the whole process when its
 * component is enabled, and leaves it when disabled or destroyed. The fixture gives each test its
 * own runtime with an empty scene, so a source left behind by one test would upset the counts in
 * the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/CustomGravity.h"
#include "game/player/GravitySource.h"

namespace {

using Brickvale::CustomGravity;
using Brickvale::GravitySource;

// Pulls towards a point with a fixed strength.
class PointGravity : public GravitySource {
public:
    glm::vec3 Center{0.0f};
    float Strength = 1.0f;
    glm::vec3 GetGravity(glm::vec3 position) const override {
        const glm::vec3 d = Center - position;
        // The length check keeps a query at the centre itself from normalising a zero vector,
        // which would give NaN.
        return glm::length(d) > 0.0f ? glm::normalize(d) * Strength : glm::vec3(0.0f);
    }
};

class CustomGravityTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Scenes().Register("Gravity", [](Engine::Scene&) {});
        runtime.Scenes().LoadImmediately("Gravity");
    }
    Engine::Scene& Scene() { return runtime.ActiveScene(); }
    Engine::Runtime runtime;
};

TEST_F(CustomGravityTest, NoSourceGivesZeroGravityAndZeroUpAxis) {
    // Starts non-zero, so the zero expected below must have been written by the call.
    glm::vec3 up(7.0f);
    EXPECT_EQ(CustomGravity::GetGravity({3, 4, 5}, up), glm::vec3(0.0f));
    EXPECT_EQ(up, glm::vec3(0.0f));
}

TEST_F(CustomGravityTest, BaseSourcePullsWithThePhysicsWorldsGravity) {
    // Differs from the usual -9.81, so the result can only come from this scene's physics world.
    Engine::PhysicsWorld::Of(Scene()).Gravity = {0.0f, -4.0f, 0.0f};
    Scene().CreateObject("Gravity").AddComponent<GravitySource>();
    glm::vec3 up;
    EXPECT_EQ(CustomGravity::GetGravity({100, -50, 3}, up), glm::vec3(0, -4, 0));
    EXPECT_EQ(up, glm::vec3(0, 1, 0));
}

TEST_F(CustomGravityTest, SourcesAddUpInRegistrationOrderAndLeaveWhenDisabled) {
    auto& down = Scene().CreateObject("Down").AddComponent<GravitySource>();
    auto& point = Scene().CreateObject("Point").AddComponent<PointGravity>();
    point.Center = {10.0f, 0.0f, 0.0f};
    point.Strength = 9.81f;
    ASSERT_EQ(CustomGravity::Sources().size(), 2u);
    EXPECT_EQ(CustomGravity::Sources()[0], &down);
    EXPECT_EQ(CustomGravity::Sources()[1], &point);

    glm::vec3 up;
    // The sum is (9.81, -9.81, 0); the up axis is its opposite at length 1, (-0.7071, 0.7071, 0).
    const glm::vec3 g = CustomGravity::GetGravity({0, 0, 0}, up);
    EXPECT_NEAR(g.x, 9.81f, 1e-5f);
    EXPECT_NEAR(g.y, -9.81f, 1e-5f);
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-6f);
    EXPECT_NEAR(up.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(up.y, 0.70710678f, 1e-5f);

    // Two sources that cancel leave no up axis.
    point.Center = {0.0f, 10.0f, 0.0f};
    EXPECT_NEAR(glm::length(CustomGravity::GetGravity({0, 0, 0}, up)), 0.0f, 1e-5f);
    EXPECT_EQ(up, glm::vec3(0.0f));

    down.SetEnabled(false);
    ASSERT_EQ(CustomGravity::Sources().size(), 1u);
    EXPECT_EQ(CustomGravity::Sources()[0], &point);
    down.SetEnabled(true);
    EXPECT_EQ(CustomGravity::Sources()[1], &down);  // back at the end
}

TEST_F(CustomGravityTest, UnregisterRemovesOnlyTheFirstOccurrence) {
    auto& source = Scene().CreateObject("Down").AddComponent<GravitySource>();
    // The component listed itself when it was added, so this makes a second entry for the same
    // pointer.
    CustomGravity::Register(&source);
    ASSERT_EQ(CustomGravity::Sources().size(), 2u);
    CustomGravity::Unregister(&source);
    ASSERT_EQ(CustomGravity::Sources().size(), 1u);
    // The one entry left counts once; two would add up to -19.62.
    EXPECT_EQ(CustomGravity::GetGravity({0, 0, 0}), glm::vec3(0, -9.81f, 0));
}

TEST_F(CustomGravityTest, DestroyedSceneLeavesNoSourceBehind) {
    {
        Engine::Runtime other;
        other.Scenes().Register("Other", [](Engine::Scene& s) { s.CreateObject("G").AddComponent<GravitySource>(); });
        other.Scenes().LoadImmediately("Other");
        // The fixture's own scene holds no source, so the one counted belongs to the second
        // runtime.
        EXPECT_EQ(CustomGravity::Sources().size(), 1u);
    }
    EXPECT_TRUE(CustomGravity::Sources().empty());
}

}  // namespace
