/*
 * Runs bodies through many fixed steps and checks where they end up, how fast they move and which
 * contacts they hold. The cases cover sliding over block seams, resting, corners, fast flight at
 * walls, ignored pairs, kinematic motion and bodies pushing each other, first with spheres and
 * capsules and then with boxes. Where a body has to keep moving, the test sets its velocity again
 * before each step, because the solver changes it. Expected positions follow from the radius or
 * half size of the body, with a tolerance of about 0.001, and from a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace Engine;
using Engine::Testing::ContactRecorder;
using Engine::Testing::PhysicsTestScene;

// A sphere of radius 0.4 or a capsule of radius 0.4 and height 1.8 around the
// body's position; `lift` is how far its lowest point is below the position.
struct BodyShape {
    const char* name;
    bool capsule;
    float lift;
};

// Takes the lowest point of the body and raises the centre by lift, so the same feet position puts
// a sphere or a capsule on the same floor. The size is set after the collider is added and before
// the first step.
Rigidbody& AddShapedBody(PhysicsTestScene& scene, const BodyShape& shape, glm::vec3 feet) {
    Rigidbody* body = nullptr;
    if (shape.capsule) {
        auto& c = scene.AddBody<CapsuleCollider>("Body", feet + glm::vec3(0, shape.lift, 0), &body);
        c.Radius = 0.4f;
        c.Height = 1.8f;
    } else {
        scene.AddBody<SphereCollider>("Body", feet + glm::vec3(0, shape.lift, 0), &body).Radius = 0.4f;
    }
    return *body;
}

// The lift is the radius for the sphere, and half the height, 1.8 / 2 = 0.9, for the capsule.
const BodyShape kSphere{"Sphere", false, 0.4f};
const BodyShape kCapsule{"Capsule", true, 0.9f};

struct SlideCase {
    BodyShape shape;
    glm::vec3 velocity;
};

class FloorOfManyBlocks : public ::testing::TestWithParam<SlideCase> {};

TEST_P(FloorOfManyBlocks, SlidesWithCleanNormalsAndNoSnag) {
    const SlideCase c = GetParam();
    PhysicsTestScene scene;
    // The floor ends at x = 41, well past the longest slide: 150 steps at speed 8 cover 8 * 0.02 *
    // 150 = 24 units and cross about as many block seams.
    scene.Grid.FillBox({-40, -1, -40}, {40, -1, 40});
    Rigidbody& body = AddShapedBody(scene, c.shape, {0.5f, 0.0f, 0.5f});
    auto& recorder = body.GetGameObject().AddComponent<ContactRecorder>();
    scene.Step(10);  // settle

    for (int i = 0; i < 150; ++i) {
        // Only the horizontal part is renewed. The vertical part stays as the solver left it, so
        // gravity and the floor's support go on working as for a free body.
        body.SetVelocity(c.velocity + glm::vec3(0, body.Velocity().y, 0));
        scene.Step();
        const auto& contacts = scene.World().ContactsOf(body);
        ASSERT_FALSE(contacts.empty()) << "step " << i;
        for (const ContactPoint& contact : contacts) {
            // Compared exactly, because a hit on the edge between two blocks would show as a
            // slightly tilted normal.
            ASSERT_EQ(contact.Normal, glm::vec3(0, 1, 0)) << "step " << i;
            EXPECT_NEAR(contact.Point.y, 0.0f, 1e-5f);
        }
        // Nothing across the path takes speed away.
        EXPECT_NEAR(body.Velocity().x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(body.Velocity().z, c.velocity.z, 1e-5f);
        EXPECT_NEAR(body.Position().y, c.shape.lift, 1e-3f);
    }
    // The whole grid is a single collider, so moving from block to block must not begin a new
    // contact.
    EXPECT_EQ(recorder.Count(ContactRecorder::Entry::Kind::Enter), 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FloorOfManyBlocks,
                         ::testing::Values(SlideCase{kSphere, {8, 0, 0}}, SlideCase{kSphere, {5, 0, 5}},
                                           SlideCase{kCapsule, {8, 0, 0}}, SlideCase{kCapsule, {-3, 0, 7}}),
                         [](const auto& info) {
                             // The shape names repeat, so the index is added to keep the test
                             // names unique.
                             return std::string(info.param.shape.name) + std::to_string(info.index);
                         });

TEST(PhysicsSolver, SlidingAlongAWallOfManyBlocksKeepsItsNormal) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-40, -1, -2}, {40, -1, 4});
    scene.Grid.FillBox({-40, 0, 2}, {40, 3, 2});  // wall face at z = 2
    // The capsule's side is at z = 1.59 + 0.4 = 1.99, a gap of 0.01. The push of 1 * 0.02 = 0.02
    // in a step closes it, so the wall is expected from the very first step.
    Rigidbody& body = AddShapedBody(scene, kCapsule, {0.5f, 0.0f, 1.59f});
    for (int i = 0; i < 100; ++i) {
        body.SetVelocity({6.0f, body.Velocity().y, 1.0f});  // along and into the wall
        scene.Step();
        bool wall = false;
        for (const ContactPoint& c : scene.World().ContactsOf(body)) {
            // Just the floor's and the wall's own normals may occur; a seam between blocks would
            // add one pointing along x.
            ASSERT_TRUE(c.Normal == glm::vec3(0, 1, 0) || c.Normal == glm::vec3(0, 0, -1)) << "step " << i;
            wall |= c.Normal.z < 0.0f;
        }
        ASSERT_TRUE(wall) << "step " << i;
        EXPECT_NEAR(body.Velocity().x, 6.0f, 1e-5f);
        EXPECT_NEAR(body.Position().z, 2.0f - 0.4f, 1e-3f);
    }
}

TEST(PhysicsSolver, RestingBodyStaysStillAndKeepsItsContact) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-3, -1, -3}, {3, -1, 3});
    Rigidbody& body = AddShapedBody(scene, kCapsule, {0.5f, 0.3f, 0.5f});
    auto& recorder = body.GetGameObject().AddComponent<ContactRecorder>();
    // A drop of 0.3 takes about 0.25 s, so the body has landed and settled within these 0.6 s.
    scene.Step(30);
    const glm::vec3 rest = body.Position();
    // Drops the landing, so the counts below cover the resting time alone: one stay per step and
    // no new enter.
    recorder.entries.clear();
    for (int i = 0; i < 300; ++i) {
        scene.Step();
        ASSERT_LT(glm::distance(body.Position(), rest), 1e-5f) << "step " << i;
    }
    EXPECT_NEAR(rest.y, 0.9f, 1e-3f);
    EXPECT_EQ(recorder.Count(ContactRecorder::Entry::Kind::Stay), 300);
    EXPECT_EQ(recorder.Count(ContactRecorder::Entry::Kind::Enter), 0);

    body.SetVelocity({0, 5, 0});  // thrown up: the contact ends
    scene.Step();
    EXPECT_EQ(recorder.Count(ContactRecorder::Entry::Kind::Exit), 1);
    EXPECT_EQ(recorder.entries.back().collision.OtherCollider, scene.VoxelWorld);
}

TEST(PhysicsSolver, CornerOfFloorAndWallHoldsTheBody) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-3, -1, -3}, {3, -1, 3});
    scene.Grid.FillBox({2, 0, -3}, {2, 2, 3});
    scene.Grid.FillBox({-3, 0, 2}, {3, 2, 2});
    Rigidbody& body = AddShapedBody(scene, kSphere, {1.0f, 0.5f, 1.0f});
    for (int i = 0; i < 60; ++i) {
        // Pushes into both walls at once. The corner is 0.6 away on each axis and a step covers
        // 0.06, so the body gets there after about 10 of the 60 steps.
        body.SetVelocity({3.0f, body.Velocity().y, 3.0f});
        scene.Step();
    }
    EXPECT_NEAR(body.Position().x, 2.0f - 0.4f, 1e-3f);
    EXPECT_NEAR(body.Position().z, 2.0f - 0.4f, 1e-3f);
    EXPECT_NEAR(body.Position().y, 0.4f, 1e-3f);
    EXPECT_EQ(scene.World().ContactsOf(body).size(), 3u);  // floor and two walls
}

struct TunnelCase {
    const char* name;
    BodyShape shape;
    float speed;
    float thickness;  // of the wall, in cell units
};

class NoTunnelling : public ::testing::TestWithParam<TunnelCase> {};

TEST_P(NoTunnelling, ThroughAOneBlockWall) {
    const TunnelCase c = GetParam();
    PhysicsTestScene scene;
    // A wall across x at 10 <= x < 10 + thickness, tall and wide.
    for (int y = -3; y <= 3; ++y) {
        for (int z = -3; z <= 3; ++z) {
            if (c.thickness >= 1.0f) {
                scene.Grid.SetFull({10, y, z});
            } else {
                scene.Grid.Set({10, y, z}, CellShape::Partial({{{0, 0, 0}, {c.thickness, 1, 1}}}));
            }
        }
    }
    Rigidbody& body = AddShapedBody(scene, c.shape, {0.5f, -0.5f, 0.5f});
    // Without gravity the body flies level and meets the wall at the height it started from.
    body.UseGravity = false;
    body.SetVelocity({c.speed, 0, 0});
    for (int i = 0; i < 100; ++i) {
        scene.Step();
        // Checked after each step, so a body that passes through and is then put back fails as
        // well.
        ASSERT_LE(body.Position().x, 10.0f - 0.4f + 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(body.Position().x, 10.0f - 0.4f, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, NoTunnelling,
                         ::testing::Values(TunnelCase{"SphereAtFallSpeed", kSphere, 62.0f, 1.0f},
                                           TunnelCase{"SphereFast", kSphere, 300.0f, 1.0f},
                                           TunnelCase{"CapsuleFast", kCapsule, 300.0f, 1.0f},
                                           TunnelCase{"SphereThroughAThinSlab", kSphere, 150.0f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSolver, IgnoredLayersAndPairsLetBodiesPass) {
    // Mode 0 ignores nothing and shows that the shelf does hold the ball, mode 1 ignores the two
    // layers and mode 2 just this pair of colliders. Each mode has its own scene, so no setting
    // carries over.
    for (int mode = 0; mode < 3; ++mode) {
        PhysicsTestScene scene;
        BoxCollider& shelf = scene.AddBox("Shelf", {0.5f, 0.0f, 0.5f}, {4.0f, 0.5f, 4.0f});
        shelf.GetGameObject().Layer = 5;
        Rigidbody* body = nullptr;
        auto& ball = scene.AddBody<SphereCollider>("Ball", {0.5f, 2.0f, 0.5f}, &body);
        ball.GetGameObject().Layer = 6;
        if (mode == 1) scene.World().IgnoreLayerCollision(6, 5);
        if (mode == 2) scene.World().IgnoreCollision(ball, shelf);
        scene.Step(60);
        if (mode == 0) {
            EXPECT_NEAR(body->Position().y, 0.25f + 0.5f, 1e-3f) << "rests on the shelf";
        } else {
            // 60 steps are 1.2 s of free fall, about 7 units, so a ball starting at 2 ends far
            // below the limit.
            EXPECT_LT(body->Position().y, -2.0f) << "falls through, mode " << mode;
        }
    }
    PhysicsWorld world;
    // The setting belongs to the pair of layers and not to their order: it is set as (3, 9) and
    // read as (9, 3), then cleared and read the other way round.
    world.IgnoreLayerCollision(3, 9);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 3));
    world.IgnoreLayerCollision(9, 3, false);
    EXPECT_FALSE(world.GetIgnoreLayerCollision(3, 9));
    // A layer number as high as 40 is answered with false.
    EXPECT_FALSE(world.GetIgnoreLayerCollision(40, 3));
}

TEST(PhysicsSolver, BodyGravityCanBeSwitchedOff) {
    PhysicsTestScene scene;
    Rigidbody& falling = AddShapedBody(scene, kSphere, {0.0f, 10.0f, 0.0f});
    Rigidbody& floating = AddShapedBody(scene, kSphere, {5.0f, 10.0f, 0.0f});
    floating.UseGravity = false;
    scene.Step(50);
    // 50 steps of 0.02 s make one second, so the speed equals the gravity of 9.81.
    EXPECT_NEAR(falling.Velocity().y, -9.81f * 50 * 0.02f, 1e-3f);
    EXPECT_EQ(floating.Position(), glm::vec3(5.0f, 10.4f, 0.0f));
}

TEST(PhysicsSolver, KinematicMoveAndRotation) {
    PhysicsTestScene scene;
    Rigidbody* platform = nullptr;
    scene.AddBody<SphereCollider>("Platform", {0, 0, 0}, &platform);
    platform->IsKinematic = true;
    scene.Grid.FillBox({-3, -3, -3}, {3, 3, 3});  // kinematic bodies pass through anything

    platform->MovePosition({1.0f, 2.0f, 3.0f});
    platform->MoveRotation(QuatFromEulerDegrees({0.0f, 90.0f, 0.0f}));
    EXPECT_EQ(platform->Position(), glm::vec3(0.0f));  // applied by the next step
    scene.Step();
    EXPECT_EQ(platform->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(glm::dot(platform->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    // A kinematic move also sets the velocity, as distance over step time: 1 / 0.02 = 50 along x,
    // and 100 and 150 for the other two axes.
    EXPECT_NEAR(glm::length(platform->Velocity() - glm::vec3(50.0f, 100.0f, 150.0f)), 0.0f, 1e-2f);

    // Replaces the velocity left by the move. Ten steps at speed 1 add 10 * 0.02 = 0.2 to x = 1.
    platform->SetVelocity({1.0f, 0.0f, 0.0f});
    scene.Step(10);
    EXPECT_NEAR(platform->Position().x, 1.2f, 1e-4f);
}

TEST(PhysicsSolver, DynamicMovePositionPlacesTheBodyBeforeItMoves) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-3, -1, -3}, {3, -1, 3});
    Rigidbody& body = AddShapedBody(scene, kSphere, {0.5f, 0.0f, 0.5f});
    scene.Step(5);
    // The target is at resting height, so once the body is placed there the floor holds it against
    // gravity in that same step.
    body.MovePosition({1.5f, 0.4f, -1.5f});
    scene.Step();
    EXPECT_NEAR(glm::distance(body.Position(), glm::vec3(1.5f, 0.4f, -1.5f)), 0.0f, 1e-3f);
}

TEST(PhysicsSolver, RoundBodiesPushEachOtherApart) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-5, -1, -5}, {5, -1, 5});
    Rigidbody& a = AddShapedBody(scene, kSphere, {0.0f, 0.0f, 0.0f});
    // The centres start 0.5 apart while the radii add up to 0.8, so the bodies overlap by 0.3 and
    // have to be separated.
    Rigidbody& b = AddShapedBody(scene, kCapsule, {0.5f, 0.0f, 0.0f});
    scene.Step(20);
    // Measured in the xz plane, because the centres rest at different heights, 0.4 and 0.9.
    const float apart = glm::length(glm::vec2(a.Position().x - b.Position().x, a.Position().z - b.Position().z));
    EXPECT_GE(apart, 0.8f - 1e-3f);
}

}  // namespace

namespace {

using namespace Engine;
using Engine::Testing::PhysicsTestScene;

// Unlike AddShapedBody this takes the centre of the box, not its lowest point. The size holds full
// edge lengths, and yaw is in degrees about y.
Rigidbody& AddCrate(PhysicsTestScene& scene, glm::vec3 position, glm::vec3 size, float yaw = 0.0f) {
    Rigidbody* body = nullptr;
    scene.AddBody<BoxCollider>("Crate", position, &body).Size = size;
    body->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    return *body;
}

TEST(BoxBodies, SlideOverAFloorOfBlocksWithCleanNormals) {
    // The turned crate crosses the seams corner first, so it is tested beside the one lined up
    // with the blocks.
    for (float yaw : {0.0f, 30.0f}) {
        PhysicsTestScene scene;
        scene.Grid.FillBox({-40, -1, -40}, {40, -1, 40});
        Rigidbody& crate = AddCrate(scene, {0.5f, 1.0f, 0.5f}, {0.8f, 0.6f, 0.8f}, yaw);
        scene.Step(30);
        EXPECT_NEAR(crate.Position().y, 0.3f, 1e-3f) << "rests on the floor, yaw " << yaw;
        for (int i = 0; i < 120; ++i) {
            crate.SetVelocity({6.0f, crate.Velocity().y, 2.0f});
            scene.Step();
            const auto& contacts = scene.World().ContactsOf(crate);
            ASSERT_FALSE(contacts.empty()) << "step " << i;
            for (const ContactPoint& c : contacts) ASSERT_EQ(c.Normal, glm::vec3(0, 1, 0)) << "step " << i;
            ASSERT_NEAR(crate.Velocity().x, 6.0f, 1e-5f) << "step " << i;
            ASSERT_NEAR(crate.Position().y, 0.3f, 1e-3f) << "step " << i;
        }
    }
}

TEST(BoxBodies, StopAtAWallAtAnySpeed) {
    for (float speed : {10.0f, 300.0f}) {
        PhysicsTestScene scene;
        for (int y = -3; y <= 3; ++y)
            for (int z = -3; z <= 3; ++z) scene.Grid.SetFull({10, y, z});
        Rigidbody& crate = AddCrate(scene, {0.5f, 0.5f, 0.5f}, glm::vec3(1.0f), 45.0f);
        crate.UseGravity = false;
        crate.SetVelocity({speed, 0.0f, 0.0f});
        // At speed 10 the crate needs about 44 steps to cover the 8.8 units to the wall, so 60 are
        // enough. At speed 300 a step is 6 units, longer than the wall is thick.
        scene.Step(60);
        // Turned 45 degrees, its corner reaches 0.707 ahead of its centre.
        EXPECT_NEAR(crate.Position().x, 10.0f - std::sqrt(0.5f), 1e-3f) << "speed " << speed;
        EXPECT_NEAR(crate.Velocity().x, 0.0f, 1e-4f);
    }
}

TEST(BoxBodies, RestOnBoxesAndPushRoundBodies) {
    PhysicsTestScene scene;
    BoxCollider& table = scene.AddBox("Table", {0.0f, 0.0f, 0.0f}, {6.0f, 1.0f, 6.0f});
    (void)table;
    Rigidbody& crate = AddCrate(scene, {0.0f, 2.0f, 0.0f}, glm::vec3(1.0f));
    Rigidbody* ball = nullptr;
    scene.AddBody<SphereCollider>("Ball", {1.2f, 1.0f, 0.0f}, &ball).Radius = 0.5f;
    scene.Step(60);
    // The table's top is at 0.5 and the crate's half height is 0.5, so its centre rests at 1. The
    // ball has the same height by its radius.
    EXPECT_NEAR(crate.Position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(ball->Position().y, 1.0f, 1e-3f);
    // The gap between them is 1.2 - 0.5 - 0.5 = 0.2, and ten steps at speed 2 would cover 0.4, so
    // the crate reaches the ball.
    crate.SetVelocity({2.0f, 0.0f, 0.0f});  // into the ball: they meet and do not pass
    scene.Step(10);
    EXPECT_GE(ball->Position().x - crate.Position().x, 1.0f - 1e-3f);
}

}  // namespace
