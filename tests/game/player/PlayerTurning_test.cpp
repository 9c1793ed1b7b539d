/*
 * Checks how the player's body turns and which ground axes steer it, by running the real movement
 * code in a small physics scene with a flat floor. Each test builds its own world, writes the
 * camera's angles straight into its transform, steps the scene, then reads the body's transform or
 * velocity. Because input and turning take effect across several frames, the number of steps
 * before a check matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "game/player/MovementMath.h"
#include "tests/game/player/PlayerTestWorld.h"

namespace {

using namespace Brickvale;
using namespace Brickvale::Testing;

float Yaw(const Engine::Transform& t) { return MovementMath::WrapDegrees360(t.EulerAngles().y); }

struct TurnCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters
    // and digits.
    const char* name;
    float bodyYaw;
    float viewYaw;
};

class FirstPersonTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(FirstPersonTurn, FollowsTheViewTheShortWayWithoutOvershoot) {
    const TurnCase c = GetParam();
    PlayerTestWorld world([](Engine::CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); });
    world.Body->GetTransform().SetEulerAngles({0.0f, c.bodyYaw, 0.0f});
    world.Camera->GetTransform().SetEulerAngles({0.0f, c.viewYaw, 0.0f});
    // The signed short way round: from 350 to 10 it is +20, not -340, and from 10 to 340 it is
    // -30.
    const float total = MovementMath::DeltaAngle(c.bodyYaw, c.viewYaw);
    float previousLeft = std::abs(total);
    for (int i = 0; i < 50; ++i) {
        world.Step();
        const float left = MovementMath::DeltaAngle(Yaw(world.Body->GetTransform()), c.viewYaw);
        // Always on the short side of the turn, never past the view.
        EXPECT_LE(std::abs(left), previousLeft + 1e-3f) << "step " << i;
        // Overshoot would flip the sign of what is left. Exact zero is let through first, since
        // signbit(0.0f) is false and would fail a leftward turn that arrived precisely.
        EXPECT_TRUE(left == 0.0f || std::signbit(left) == std::signbit(total)) << "step " << i;
        previousLeft = std::abs(left);
    }
    EXPECT_LT(previousLeft, 0.5f) << "a smooth time of 0.1 s settles well within a second";
    const glm::vec3 e = world.Body->GetTransform().EulerAngles();
    // Absolute values keep opposite tilts on x and z from cancelling out.
    EXPECT_NEAR(std::abs(e.x) + std::abs(e.z), 0.0f, 1e-3f) << "turned about the vertical only";
}

INSTANTIATE_TEST_SUITE_P(Angles, FirstPersonTurn,
                         ::testing::Values(TurnCase{"QuarterRight", 0.0f, 90.0f},
                                           TurnCase{"QuarterLeft", 0.0f, -90.0f},
                                           TurnCase{"AcrossNorth", 350.0f, 10.0f},
                                           TurnCase{"AcrossNorthBack", 10.0f, 340.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThirdPersonTurn, TurnsTowardsTheWalkingDirectionByAFifthEachStep) {
    PlayerTestWorld world([](Engine::CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); });
    world.Player->ModeCamera = Brickvale::ModeCamera::ThirdPerson;
    world.Camera->GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});  // looking down at the body
    world.Step();
    world.Input->MoveInputAxis = {1.0f, 0.0f};  // to the camera's right: +x
    // The input is read in this frame after its physics step; the turn is
    // worked out after the next step and taken in the simulation after that.
    world.Step(2);
    // Each step turns by _rotationSpeed * dt = 0.2 of what is left.
    float left = 90.0f;
    // Expected angles run 90, 72, 57.6, 46.1, 36.9, 29.5. Each bound starts from the angle just
    // measured, so small errors do not add up.
    for (int i = 0; i < 5; ++i) {
        world.Step();
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN.
        const float angle = glm::degrees(std::acos(glm::clamp(
            glm::dot(world.Body->GetTransform().Forward(), glm::vec3(1, 0, 0)), -1.0f, 1.0f)));
        EXPECT_LT(angle, left) << "step " << i;
        EXPECT_NEAR(angle, left * 0.8f, 1.0f) << "step " << i;
        left = angle;
    }
    world.Step(60);
    EXPECT_NEAR(glm::dot(world.Body->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    // The camera's 30 degree pitch must not tip the body.
    EXPECT_NEAR(world.Body->GetTransform().Forward().y, 0.0f, 1e-5f);
}

TEST(MovementAxes, FollowTheCameraOnTheGroundPlane) {
    PlayerTestWorld world([](Engine::CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); });
    // The body spawns with its feet 0.1 above the floor, so let it land first.
    world.Step(10);
    // First person: the camera's own directions, projected on the ground.
    world.Camera->GetTransform().SetEulerAngles({20.0f, 90.0f, 0.0f});
    world.Step();
    // The result must also be unit length: a flattened but unscaled direction would measure cos 20
    // = 0.94 and miss by 0.06.
    EXPECT_NEAR(glm::distance(world.Player->ForwardAxis(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(world.Player->RightAxis(), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);

    world.Input->MoveInputAxis = {0.0f, 1.0f};
    world.Step(60);
    EXPECT_NEAR(world.Body->Velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(world.Body->Velocity().z, 0.0f, 1e-3f);

    // Third person: the camera's directions flattened first.
    world.Player->ModeCamera = Brickvale::ModeCamera::ThirdPerson;
    world.Camera->GetTransform().SetEulerAngles({60.0f, 180.0f, 0.0f});
    world.Step();
    // At 60 degrees of pitch the flattened direction is only 0.5 long before it is rescaled.
    EXPECT_NEAR(glm::distance(world.Player->ForwardAxis(), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
}

}  // namespace
