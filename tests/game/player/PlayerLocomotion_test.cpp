/*
 * Checks how the player's body moves: standing on slopes, climbing steps, jumping, snapping to the
 * ground, leaving water, flying and long falls. Each test lays out collision cells or a collider
 * in a PlayerTestWorld, sets the scripted input and counts physics steps, so no voxel world or
 * worker thread takes part. Contacts are gathered in one step and used in the next, which is why
 * several loops read them before calling Step. Tests with several cases use parameter structs that
 * carry the expected result along with the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/player/CustomGravity.h"
#include "tests/game/player/PlayerTestWorld.h"

namespace {

using namespace Brickvale;
using namespace Brickvale::Testing;
using Engine::CellShape;
using Engine::CellShapeGrid;

constexpr float kHalfHeight = 0.9f;  // pivot above the feet
// The speed that carries a body 3 units up against gravity: v = sqrt(2 * g * h) = sqrt(58.86),
// about 7.67.
const float kJumpSpeed = std::sqrt(2.0f * 9.81f * 3.0f);

// A platform across the path from z = 3 on whose top is `height` above `base`.
void StepAcrossPath(CellShapeGrid& grid, int base, float height) {
    for (int x = -4; x <= 4; ++x) {
        for (int z = 3; z <= 20; ++z) {
        float left = height;
        // Each cell takes up to one unit of what is left. A height of 1.2 gives a full cell and a
        // slab of 0.2 on it; 2.0 gives two full cells; 0.8 gives one slab.
        for (int y = base; left > 0.0f; ++y, left -= 1.0f) {
            if (left >= 1.0f) {
                grid.SetFull({x, y, z});
            } else {
                // The box is in the cell's own units, from 0 to 1, so the slab covers the whole
                // base and is `left` high.
                grid.Set({x, y, z}, CellShape::Partial({{{0, 0, 0}, {1, left, 1}}}));
            }
        }
        }
    }
}

PlayerWorldOptions SpawnAt(glm::vec3 p, bool gravity = true) {
    PlayerWorldOptions o;
    o.Spawn = p;
    // Without gravity the scene has no source, and the player then has no axes to move along.
    o.WithGravity = gravity;
    return o;
}

TEST(PlayerLocomotion, StandingStillOnA20DegreeSlopeDoesNotSlide) {
    PlayerTestWorld world(
        [](CellShapeGrid&, Engine::Scene& scene) {
            Engine::GameObject& slope = scene.CreateObject("Slope");
            slope.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            slope.GetTransform().SetEulerAngles({0.0f, 0.0f, 20.0f});
            slope.AddComponent<Engine::BoxCollider>().Size = {30.0f, 1.0f, 30.0f};
        },
        SpawnAt({0.5f, 2.5f, 0.5f}));
    // The slope test measures against the place of rest, so the landing has to be over first.
    world.Step(100);  // land and come to rest
    ASSERT_TRUE(world.Player->OnGround());
    const auto& contacts = world.Physics().ContactsOf(*world.Body);
    ASSERT_FALSE(contacts.empty());
    // The up vector turned by 20 degrees about z, (-0.342, 0.940, 0). It checks that the body
    // rests on the tilted face and not on an edge.
    const glm::vec3 slopeUp(-std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f)), 0.0f);
    EXPECT_NEAR(glm::dot(contacts.front().Normal, slopeUp), 1.0f, 1e-4f);

    const glm::vec3 rest = world.Position();
    for (int i = 0; i < 250; ++i) {
        world.Step();
        // Measures from the place of rest and not from the previous step, so a slow creep adds up
        // and is caught.
        ASSERT_LT(glm::distance(world.Position(), rest), 1e-3f) << "step " << i;
    }
}

struct StepCase {
    const char* name;
    // Level of the ground the body walks on. The cases at 40 show that the climb speed goes by the
    // height of the step, not by the height in the world.
    int base;
    float height;
    bool climbs;
    // The limit the player should pick for this step; 0 where no climb is expected.
    float climbSpeed;
};

class StepUp : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepUp, WalkingIntoABlock) {
    const StepCase c = GetParam();
    PlayerTestWorld world(
        [&](CellShapeGrid& grid, Engine::Scene&) {
            // The floor layer is one cell below `base`, so its top is at `base` itself.
            grid.FillBox({-12, c.base - 1, -12}, {12, c.base - 1, 20});
            StepAcrossPath(grid, c.base, c.height);
        },
        SpawnAt({0.5f, c.base + 1.0f, 0.5f}));
    // Lets the body settle first, so that the walk starts from firm ground.
    world.Step(20);
    world.Input->MoveInputAxis = {0.0f, 1.0f};

    bool climbed = false;
    float fastestRise = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // The contacts gathered since the last step decide whether this one climbs.
        const bool climbing = world.Player->Climbing();
        world.Step();
        if (climbing) {
            climbed = true;
            EXPECT_EQ(world.Player->_maxClimbSpeed, c.climbSpeed) << "step " << i;
            // Looks only at steps that began as climbs, so other upward movement doesn't count.
            fastestRise = std::max(fastestRise, world.Body->Velocity().y);
        }
    }
    const glm::vec3 end = world.Position();
    SCOPED_TRACE(::testing::Message() << "end " << end.x << " " << end.y << " " << end.z);
    if (c.climbs) {
        EXPECT_TRUE(climbed);
        EXPECT_LE(fastestRise, c.climbSpeed + 1e-4f);
        // Faster than a low step could ever climb.
        if (c.climbSpeed == 8.0f) {
            // The low-step limit is 4, so more than 4.5 shows that the higher limit was really
            // used and not merely set.
            EXPECT_GT(fastestRise, 4.5f);
        }
        // The pivot ends 0.9 above the block's top: 1.7 for the 0.8 block at ground level, 41.9
        // for the full block at 40.
        EXPECT_NEAR(end.y, c.base + c.height + kHalfHeight, 0.01f);
        EXPECT_GT(end.z, 4.0f) << "walks on after the step";
        EXPECT_TRUE(world.Player->OnGround());
    } else {
        EXPECT_FALSE(climbed);
        EXPECT_NEAR(end.y, c.base + kHalfHeight, 0.01f);
        // The face is at z = 3 and the capsule's radius is 0.4, so a blocked body stops with its
        // centre near 2.6; the bound is 2.61.
        EXPECT_LT(end.z, 3.0f - 0.39f);
    }
}

// The lambda turns each case's name into part of the test's name, so names must be unique within a
// suite and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Heights, StepUp,
    ::testing::Values(StepCase{"FullBlockAtClimbSpeed8", 0, 1.0f, true, 8.0f},
                      StepCase{"FullBlockHighUp", 40, 1.0f, true, 8.0f},
                      StepCase{"LowBlockAtClimbSpeed4", 0, 0.8f, true, 4.0f},
                      StepCase{"LowBlockHighUp", 40, 0.8f, true, 4.0f},
                      StepCase{"FaceOf1_2IsNoStep", 0, 1.2f, false, 0.0f},
                      StepCase{"TwoBlockWallIsNoStep", 0, 2.0f, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct WallCase {
    const char* name;
    glm::vec2 input;
};

class WallTouch : public ::testing::TestWithParam<WallCase> {};

// A wall that is merely touched must not count as a step; only walking into it may. The body
// starts 0.0001 short of the face, near enough for contact but not overlapping.
TEST_P(WallTouch, IsNeverAStep) {
    // Standing against the block's face from the first step on.
    PlayerTestWorld world(
        [](CellShapeGrid& grid, Engine::Scene&) {
            FlatFloor(grid);
            StepAcrossPath(grid, 0, 1.0f);
        },
        SpawnAt({0.5f, kHalfHeight + 0.0001f, 3.0f - 0.4f - 0.0001f}));
    world.Input->MoveInputAxis = GetParam().input;
    bool touched = false;
    for (int i = 0; i < 30; ++i) {
        // The contact normal points from the block to the body, so the face at z = 3 shows up as
        // -z. The floor's normal points up and is not counted.
        for (const auto& contact : world.Physics().ContactsOf(*world.Body)) touched |= contact.Normal.z < -0.99f;
        world.Step();
        EXPECT_FALSE(world.Player->DesiresClimbing()) << "step " << i;
        EXPECT_FALSE(world.Player->Climbing()) << "step " << i;
        EXPECT_NEAR(world.Position().y, kHalfHeight, 1e-3f);
    }
    // Without a real contact the checks in the loop would prove nothing.
    EXPECT_TRUE(touched);
}

INSTANTIATE_TEST_SUITE_P(Inputs, WallTouch,
                         ::testing::Values(WallCase{"StandingStill", {0.0f, 0.0f}},
                                           WallCase{"WalkingAway", {0.0f, -1.0f}},
                                           WallCase{"WalkingAwayAtAnAngle", {0.6f, -0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerLocomotion, JumpPressedInTheAirIsConsumedAndLost) {
    PlayerTestWorld world([](CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); }, SpawnAt({0.5f, 4.0f, 0.5f}));
    world.Step(3);
    ASSERT_FALSE(world.Player->OnGround());
    // Taken before the press, so the step that follows may differ from it by gravity alone.
    const float before = world.Body->Velocity().y;
    world.Input->Jump = true;
    world.Step();
    // The press is used up although no jump was possible; kept, it would fire on landing.
    EXPECT_FALSE(world.Input->Jump);
    EXPECT_NEAR(world.Body->Velocity().y, before - 9.81f * world.FixedDt(), 1e-4f);
    // Three steps and this one have passed without a jump, so the counter was not set back.
    EXPECT_GT(world.Player->StepsSinceLastJump(), 3);

    // Landing later does not jump on the old press.
    ASSERT_TRUE(world.StepUntil([&] { return world.Player->OnGround(); }, 200));
    world.Step(30);
    // A jump on the old press would show here as height above the floor.
    EXPECT_NEAR(world.Position().y, kHalfHeight, 1e-3f);
}

struct JumpCase {
    const char* name;
    float risingBefore;
    // A jump only adds what is missing up to the jump speed: rising at 3 gains about 4.67, while
    // rising at 10 is already faster and stays at 10.
    float expectedAfterJump;  // before this step's gravity
};

class JumpSpeed : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpSpeed, FromTheGround) {
    const JumpCase c = GetParam();
    PlayerTestWorld world([](CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); });
    world.Step(30);
    ASSERT_TRUE(world.Player->OnGround());
    // Set while the body still has its ground contact, so the next step sees a grounded body that
    // is already rising.
    world.Body->SetVelocity({0.0f, c.risingBefore, 0.0f});
    world.Input->Jump = true;
    world.Step();
    EXPECT_FALSE(world.Input->Jump);
    EXPECT_EQ(world.Player->StepsSinceLastJump(), 0);
    // Gravity acts in the same step as the jump, so one step's worth is taken off.
    EXPECT_NEAR(world.Body->Velocity().y, c.expectedAfterJump - 9.81f * world.FixedDt(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, JumpSpeed,
                         ::testing::Values(JumpCase{"AtRest", 0.0f, kJumpSpeed},
                                           JumpCase{"RisingSlowly", 3.0f, kJumpSpeed},
                                           JumpCase{"RisingFasterThanAJump", 10.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the constant alone; the JumpSpeed cases tie it to what the player does.
TEST(PlayerLocomotion, JumpSpeedComesFromJumpPower) { EXPECT_NEAR(kJumpSpeed, 7.67f, 0.005f); }

// Walks off a ledge at z = 3 onto a floor `drop` lower; records, for every step
// that started without contacts, whether the body counted as grounded.
std::vector<int> StepsSinceGroundedOffALedge(float drop, float probeDistance = 1.0f) {
    PlayerTestWorld world([drop](CellShapeGrid& grid, Engine::Scene&) {
        // The upper floor ends at z = 3, with its top at y = 0.
        grid.FillBox({-8, -1, -8}, {8, -1, 2});
        // A drop of 0.05 leaves a slab 0.95 high in the cell y = -1. From a drop of 1 on the
        // result is 0 or less and the slab moves one cell down: 1.5 gives a height of 0.5 in y =
        // -2. The drop has to stay below 2.
        const float top = 1.0f - drop;  // of the cell below the upper floor's
        for (int x = -8; x <= 8; ++x) {
            for (int z = 3; z <= 12; ++z) {
                if (top > 0.0f) {
                    grid.Set({x, -1, z}, CellShape::Partial({{{0, 0, 0}, {1, top, 1}}}));
                } else {
                    grid.Set({x, -2, z}, CellShape::Partial({{{0, 0, 0}, {1, 1.0f + top, 1}}}));
                }
            }
        }
    });
    // Measured from the pivot, which is 0.9 up, so a probe of 1.0 reaches 0.1 below the feet.
    world.Player->_probeDistance = probeDistance;
    world.Step(20);
    world.Input->MoveInputAxis = {0.0f, 1.0f};
    std::vector<int> withoutContacts;
    for (int i = 0; i < 120 && world.Position().z < 6.0f; ++i) {
        // Read before the step, because that step works with these contacts.
        const bool noContacts = world.Physics().ContactsOf(*world.Body).empty();
        world.Step();
        // 0 means that the probe held the body to the ground; any other value is the number of
        // steps since it was last grounded.
        if (noContacts) withoutContacts.push_back(world.Player->StepsSinceLastGrounded());
    }
    return withoutContacts;
}

TEST(PlayerLocomotion, LeavingALedgeSnapsToAFloorWithinTheProbe) {
    // The probe reaches 0.1 below the feet: a 0.05 drop is held to the ground.
    const std::vector<int> steps = StepsSinceGroundedOffALedge(0.05f);
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(steps.empty());
    for (int s : steps) EXPECT_EQ(s, 0);
}

TEST(PlayerLocomotion, OnlyTheFirstStepOffALedgeMaySnap) {
    // Out of the probe's reach in the first step: later steps never snap,
    // even once the lower floor comes within reach.
    const std::vector<int> steps = StepsSinceGroundedOffALedge(0.5f);
    ASSERT_GE(steps.size(), 3u);
    // The counter runs 1, 2, 3 and on, so no step in between set it back by snapping.
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], static_cast<int>(i) + 1);
}

TEST(PlayerLocomotion, NoSnapWithinTwoStepsOfAJump) {
    PlayerTestWorld world([](CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); });
    world.Player->_probeDistance = 5.0f;  // the floor stays within reach all along
    world.Step(30);
    world.Input->Jump = true;
    world.Step();
    ASSERT_EQ(world.Player->StepsSinceLastJump(), 0);
    // The body has left the floor, so from here only the probe could ground it.
    ASSERT_TRUE(world.Physics().ContactsOf(*world.Body).empty());
    world.Step();
    // The floor is within reach of the long probe, so only the recent jump keeps this step from
    // snapping.
    EXPECT_EQ(world.Player->StepsSinceLastGrounded(), 1);
    EXPECT_GT(world.Body->Velocity().y, 7.0f) << "not pulled back to the floor";
    world.Step();
    EXPECT_EQ(world.Player->StepsSinceLastGrounded(), 2);
}

// The body in a pool whose surface is at y = 0; the flags are what the
// frame's water check would set.
void UpdateWaterFlags(PlayerTestWorld& world) {
    // Goes by the pivot: in the pool at y = -0.4 the body is in water, and on the low shore at
    // 0.25 + 0.9 = 1.15 it is out.
    const bool inWater = world.Position().y < 0.0f;
    world.Player->IsInWater = inWater;
    world.Player->IsSwimming = inWater;
    world.Player->IsUnderwater = false;
    world.Player->_positionWaterSurface = 0.0f;
}

struct ShoreCase {
    const char* name;
    // Height of the shore above the water surface, which is at y = 0.
    float shoreTop;
    bool climbsOut;
};

class SwimExit : public ::testing::TestWithParam<ShoreCase> {};

TEST_P(SwimExit, AtTheSurface) {
    const ShoreCase c = GetParam();
    PlayerTestWorld world(
        [&](CellShapeGrid& grid, Engine::Scene&) {
            // The pool's floor has its top at y = -4, deep enough that a body near the surface
            // doesn't stand on it.
            grid.FillBox({-8, -5, -8}, {8, -5, 2});
            for (int x = -8; x <= 8; ++x) {
                for (int z = 3; z <= 40; ++z) {
                    // The bank fills y from -4 to 0, level with the water; the slab on top adds
                    // the height under test.
                    grid.FillBox({x, -4, z}, {x, -1, z});
                    if (c.shoreTop > 0.0f) grid.Set({x, 0, z}, CellShape::Partial({{{0, 0, 0}, {1, c.shoreTop, 1}}}));
                }
            }
        },
        SpawnAt({0.5f, -0.4f, 0.5f}));
    world.Input->MoveInputAxis = {0.0f, 1.0f};
    for (int i = 0; i < 300; ++i) {
        // There is no voxel water here, so the flags have to follow the body before each step.
        UpdateWaterFlags(world);
        world.Step();
    }
    const glm::vec3 end = world.Position();
    if (c.climbsOut) {
        EXPECT_NEAR(end.y, c.shoreTop + kHalfHeight, 0.01f);
        EXPECT_GT(end.z, 4.0f);
        EXPECT_FALSE(world.Player->IsInWater);
    } else {
        EXPECT_LT(end.y, 0.0f);
        // A body held back by the bank stays in front of its face at z = 3.
        EXPECT_LT(end.z, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shores, SwimExit,
                         ::testing::Values(ShoreCase{"LowShore", 0.25f, true},
                                           ShoreCase{"ShoreAtTheSurface", 0.01f, true},
                                           ShoreCase{"ShoreTooHigh", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerLocomotion, FullySubmergedWithBuoyancyOneFloats) {
    for (float buoyancy : {1.0f, 0.5f}) {
        PlayerTestWorld world({}, SpawnAt({0.5f, 10.0f, 0.5f}));
        world.Player->_buoyancy = buoyancy;
        world.Player->IsInWater = world.Player->IsSwimming = true;
        // The surface is 30 above the body, so it stays fully under for the whole run, even while
        // sinking.
        world.Player->_positionWaterSurface = 40.0f;
        world.Step(200);
        EXPECT_FLOAT_EQ(world.Player->Submergence(), 1.0f);
        // At 1 the lift equals gravity and the height holds; at 0.5 part of gravity is left and
        // the body goes down.
        if (buoyancy == 1.0f) {
            EXPECT_NEAR(world.Position().y, 10.0f, 1e-4f);
        } else {
            EXPECT_LT(world.Position().y, 9.0f) << "half buoyancy sinks";
        }
    }
}

struct FlyCase {
    const char* name;
    bool up, down;
    float desiresFly;
};

class Flying : public ::testing::TestWithParam<FlyCase> {};

TEST_P(Flying, VerticalSpeedComesFromDesiresFly) {
    const FlyCase c = GetParam();
    PlayerTestWorld world({}, SpawnAt({0.5f, 20.0f, 0.5f}));
    int flyingEvents = 0;
    world.Player->EventOnFlying.AddListener([&] { ++flyingEvents; });
    // Set for a single step, so it acts as one press; a later one would switch flight off.
    world.Input->ToggleFly = true;
    world.Step();
    world.Input->ToggleFly = false;
    ASSERT_TRUE(world.Player->IsFlying());
    EXPECT_EQ(world.Input->HandleFlyCalls, 1);
    EXPECT_TRUE(world.Input->LastFlying);
    // Removes the speed gained by falling before flight took over, which would otherwise blur the
    // vertical speed.
    world.Body->SetVelocity(glm::vec3(0.0f));
    world.Step();
    flyingEvents = 0;

    world.Input->FlyUpward = c.up;
    world.Input->FlyDown = c.down;
    world.Step();  // input is read in the frame, after its physics step
    // Cleared after the step that reads the input, so that the count covers just the 50 steps
    // measured.
    flyingEvents = 0;
    const float startY = world.Position().y;
    for (int i = 0; i < 50; ++i) world.Step();
    EXPECT_EQ(world.Player->_desiresFly, c.desiresFly);
    // The fly speed is scaled by the step time before it becomes a velocity, so the distance per
    // step holds that factor twice.
    const float expected = c.desiresFly * world.Player->_flySpeed * world.FixedDt();
    EXPECT_EQ(world.Body->Velocity().y, expected);
    EXPECT_NEAR(world.Position().y - startY, 50.0f * expected * world.FixedDt(), 1e-4f);
    // The event comes once for each step with vertical movement and not at all while hovering.
    EXPECT_EQ(flyingEvents, c.desiresFly != 0.0f ? 50 : 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Flying,
                         ::testing::Values(FlyCase{"Rise", true, false, 1.0f}, FlyCase{"Sink", false, true, -1.0f},
                                           FlyCase{"Hold", false, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerLocomotion, TogglingFlightAgainLandsUnderGravity) {
    PlayerTestWorld world([](CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); }, SpawnAt({0.5f, 5.0f, 0.5f}));
    world.Input->ToggleFly = true;
    world.Step();
    world.Input->ToggleFly = false;
    world.Body->SetVelocity(glm::vec3(0.0f));
    world.Step(20);
    // 20 steps without input: flight holds the height, where gravity would have pulled the body
    // down.
    EXPECT_NEAR(world.Position().y, 5.0f, 0.05f);
    world.Input->ToggleFly = true;
    world.Step();
    world.Input->ToggleFly = false;
    EXPECT_FALSE(world.Player->IsFlying());
    EXPECT_EQ(world.Input->HandleFlyCalls, 2);
    EXPECT_FALSE(world.Input->LastFlying);
    // With flight off, gravity has to bring the body down by itself, as no input is given.
    ASSERT_TRUE(world.StepUntil([&] { return world.Player->OnGround(); }, 200));
}

TEST(PlayerLocomotion, NoGravitySourceMeansNoGravityAndNoAxes) {
    // The false leaves out the gravity source, so the sum is zero and no up axis can be formed.
    PlayerTestWorld world({}, SpawnAt({0.5f, 20.0f, 0.5f}, false));
    world.Input->MoveInputAxis = {1.0f, 1.0f};
    world.Input->Jump = true;
    world.Step(50);
    EXPECT_EQ(world.Player->UpAxis(), glm::vec3(0.0f));
    EXPECT_EQ(world.Player->RightAxis(), glm::vec3(0.0f));
    EXPECT_EQ(world.Player->ForwardAxis(), glm::vec3(0.0f));
    // Compared exactly: with move and jump input held for 50 steps, the body must not shift by the
    // least amount.
    EXPECT_EQ(world.Position(), glm::vec3(0.5f, 20.0f, 0.5f));
    EXPECT_EQ(CustomGravity::GetGravity(world.Position()), glm::vec3(0.0f));
}

TEST(PlayerLocomotion, InputIsNotReadFromADisabledController) {
    PlayerTestWorld world([](CellShapeGrid& grid, Engine::Scene&) { FlatFloor(grid); });
    world.Step(20);
    world.Input->MoveInputAxis = {0.0f, 1.0f};
    // Input is read after the physics step, so one step is needed for the player to take it in.
    world.Step();
    world.Input->SetInputEnabled(false);
    world.Input->MoveInputAxis = {0.0f, -1.0f};  // ignored: the last input stays
    world.Step(40);
    // Still walking towards +z at 5; had the new input been read, the speed would be negative.
    EXPECT_NEAR(world.Body->Velocity().z, 5.0f, 1e-3f);
}

struct FallCase {
    const char* name;
    float floorTop;  // the floor is one layer of cells; this is its top
    // Downward speed given at the start. At 100 a second a body crosses a slab of 0.1 in a
    // thousandth of a second, so checking for overlap at the end of a step is not enough.
    float startSpeed;
};

class LongFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(LongFall, NeverPassesThroughTheFloor) {
    const FallCase c = GetParam();
    PlayerTestWorld world(
        [&](CellShapeGrid& grid, Engine::Scene&) {
            // A small floor of 5 by 5 cells straight below the spawn point, in the layer y = 0, so
            // its top is at floorTop.
            for (int x = -2; x <= 2; ++x) {
                for (int z = -2; z <= 2; ++z) {
                    if (c.floorTop >= 1.0f) {
                        grid.SetFull({x, 0, z});
                    } else {
                        grid.Set({x, 0, z}, CellShape::Partial({{{0, 0, 0}, {1, c.floorTop, 1}}}));
                    }
                }
            }
        },
        SpawnAt({0.5f, 200.0f, 0.5f}));
    world.Body->SetVelocity({0.0f, -c.startSpeed, 0.0f});
    float fastest = 0.0f;
    float lowest = 1e9f;
    for (int i = 0; i < 500; ++i) {
        world.Step();
        fastest = std::max(fastest, -world.Body->Velocity().y);
        // Kept over the whole run, so dipping into the floor for one step counts even if the body
        // is pushed out again.
        lowest = std::min(lowest, world.Position().y);
    }
    // Falling about 198 units from rest gives sqrt(2 * 9.81 * 198), about 62, so this shows that
    // the body fell the full way without being slowed.
    EXPECT_GT(fastest, 60.0f);
    // The pivot may sink at most 0.01 below its standing height: for the half slab that is 1.39
    // against 1.4.
    EXPECT_GE(lowest, c.floorTop + kHalfHeight - 0.01f);
    EXPECT_NEAR(world.Position().y, c.floorTop + kHalfHeight, 1e-3f);
    EXPECT_TRUE(world.Player->OnGround());
}

INSTANTIATE_TEST_SUITE_P(Floors, LongFall,
                         ::testing::Values(FallCase{"OneBlock", 1.0f, 0.0f}, FallCase{"HalfSlab", 0.5f, 0.0f},
                                           FallCase{"ThinSlabAlreadyFast", 0.1f, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
