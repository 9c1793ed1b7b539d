/*
 * Asks geometric questions of colliders and of the physics world and compares the answers with
 * distances worked out by hand. Rays are first cast at single colliders, the voxel grid and then
 * box, sphere and capsule, and after that at the whole world, where layer masks and an ignored
 * collider come in. Overlap queries with spheres and boxes follow. Most of these tests never step
 * the scene: they place objects and query them at once, so a query has to see positions, sizes and
 * layers set just before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace Engine;
using Engine::Testing::PhysicsTestScene;

// One ray and its expected answer. When hits is false the test returns early, so distance, normal
// and cell are then left unread.
struct VoxelRayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
    glm::ivec3 cell;
};

class VoxelRay : public ::testing::TestWithParam<VoxelRayCase> {
protected:
    void SetUp() override {
        // A floor of full blocks at y = 0, a half slab on it at x = 3, a
        // column of three blocks at x = -3 and a ceiling block at y = 6.
        scene.Grid.FillBox({-5, 0, -5}, {5, 0, 5});
        scene.Grid.Set({3, 1, 0}, CellShape::Partial({{{0, 0, 0}, {1, 0.5f, 1}}}));
        scene.Grid.FillBox({-3, 1, 0}, {-3, 3, 0});
        scene.Grid.SetFull({0, 6, 0});
    }
    // The test framework builds a new fixture for each case, so no case sees a grid changed by
    // another.
    PhysicsTestScene scene;
};

TEST_P(VoxelRay, AgainstTheVoxelCollider) {
    const VoxelRayCase c = GetParam();
    RaycastHit hit;
    const bool found = scene.VoxelWorld->Raycast({c.origin, c.direction}, hit, c.maxDistance);
    ASSERT_EQ(found, c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.Distance, c.distance, 1e-4f);
    EXPECT_EQ(hit.Normal, c.normal);
    EXPECT_EQ(hit.Cell, c.cell);
    EXPECT_EQ(hit.HitCollider, scene.VoxelWorld);
    // The direction need not have length 1: distances are in world units, so the expected point is
    // found along the normalized direction. Diagonal passes (-1, -1, 0) and expects sqrt(2).
    EXPECT_NEAR(glm::distance(hit.Point, c.origin + glm::normalize(c.direction) * c.distance), 0.0f, 1e-4f);
}

// Cell n covers n to n + 1 on each axis, so the floor's top is at y = 1 and the slab's at 1.5.
// From y = 3 the slab is therefore 1.5 away. OverTheSlab stops after 4 units because the column's
// face at x = -2, 7 units away, would otherwise be hit. Diagonal drops from y = 2 to 1 while x
// goes from 1.5 to 0.5, ending in cell (0, 0, 0). FromInsideTheSlabDown finds nothing because slab
// and floor touch, with no air between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoxelRay,
    ::testing::Values(
        VoxelRayCase{"DownOntoTheFloor", {0.5f, 3.0f, 0.5f}, {0, -1, 0}, 10.0f, true, 2.0f, {0, 1, 0}, {0, 0, 0}},
        VoxelRayCase{"DownOntoAHalfSlab", {3.5f, 3.0f, 0.5f}, {0, -1, 0}, 10.0f, true, 1.5f, {0, 1, 0}, {3, 1, 0}},
        VoxelRayCase{"SidewaysIntoTheSlab", {5.0f, 1.25f, 0.5f}, {-1, 0, 0}, 10.0f, true, 1.0f, {1, 0, 0}, {3, 1, 0}},
        VoxelRayCase{"OverTheSlab", {5.0f, 1.75f, 0.5f}, {-1, 0, 0}, 4.0f, false, 0, {}, {}},
        VoxelRayCase{"TooShort", {0.5f, 3.0f, 0.5f}, {0, -1, 0}, 1.9f, false, 0, {}, {}},
        VoxelRayCase{"IntoAWallFace", {-0.5f, 2.5f, 0.5f}, {-1, 0, 0}, 10.0f, true, 1.5f, {1, 0, 0}, {-3, 2, 0}},
        VoxelRayCase{"UpIntoTheCeiling", {0.5f, 2.0f, 0.5f}, {0, 1, 0}, 10.0f, true, 4.0f, {0, -1, 0}, {0, 6, 0}},
        VoxelRayCase{"Diagonal", {1.5f, 2.0f, 0.5f}, {-1, -1, 0}, 10.0f, true, std::sqrt(2.0f), {0, 1, 0}, {0, 0, 0}},
        // Starting inside solid, the ray sees only a face it meets from outside.
        VoxelRayCase{"FromInsideAColumnDown", {-2.5f, 3.5f, 0.5f}, {0, -1, 0}, 10.0f, false, 0, {}, {}},
        VoxelRayCase{"FromInsideUpThroughAirToTheCeiling", {0.5f, 0.5f, 0.5f}, {0, 1, 0}, 10.0f, true, 5.5f, {0, -1, 0},
                     {0, 6, 0}},
        VoxelRayCase{"FromInsideTheSlabDown", {3.5f, 1.25f, 0.5f}, {0, -1, 0}, 10.0f, false, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoxelCollider, FollowsItsObjectAndAnswersNothingWithoutASource) {
    PhysicsTestScene scene;
    scene.Grid.SetFull({0, 0, 0});
    scene.VoxelWorld->GetTransform().SetPosition({100.0f, 0.0f, -50.0f});  // an origin shift
    RaycastHit hit;
    ASSERT_TRUE(scene.VoxelWorld->Raycast({{100.5f, 5.0f, -49.5f}, {0, -1, 0}}, hit, 10.0f));
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-5f);
    // The block has moved away with its object, so the place where it stood before is empty.
    EXPECT_FALSE(scene.VoxelWorld->Raycast({{0.5f, 5.0f, 0.5f}, {0, -1, 0}}, hit, 10.0f));
    // CellAt takes a world position and answers in the grid's own cells: 100.5 - 100 and -49.5 +
    // 50 are both 0.5, which lies in cell 0.
    EXPECT_EQ(scene.VoxelWorld->CellAt({100.5f, 0.5f, -49.5f}), glm::ivec3(0, 0, 0));

    scene.VoxelWorld->SetSource(nullptr);
    EXPECT_FALSE(scene.VoxelWorld->Raycast({{100.5f, 5.0f, -49.5f}, {0, -1, 0}}, hit, 10.0f));
    // The centre of the block that was there, so only the missing source can make this false.
    EXPECT_FALSE(scene.VoxelWorld->OverlapsSphere({100.5f, 0.5f, -49.5f}, 1.0f));
}

struct ShapeRayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    bool hits;
    float distance;
    glm::vec3 normal;
};

// Each shape name is combined with each ray, giving 3 * 4 = 12 tests that share one set of
// expected values.
class ShapeRay : public ::testing::TestWithParam<std::tuple<const char*, ShapeRayCase>> {};

TEST_P(ShapeRay, AgainstOneCollider) {
    const auto& [shapeName, c] = GetParam();
    PhysicsTestScene scene;
    GameObject& object = scene.Scene().CreateObject("Shape");
    object.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    Collider* collider = nullptr;
    // Copied into a string so that the comparisons below look at the text and not at the pointers.
    const std::string shape = shapeName;
    if (shape == "Box") {
        // Turned a quarter about y: its long side then lies along z.
        object.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        auto& box = object.AddComponent<BoxCollider>();
        // Size holds full edge lengths. After the turn the box reaches 1 unit along x, like the
        // other shapes, while an unturned box would reach 3 and be hit at distance 2 instead of 4.
        box.Size = {6.0f, 2.0f, 2.0f};
        collider = &box;
    } else if (shape == "Sphere") {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.Radius = 1.0f;
        collider = &sphere;
    } else {
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.Radius = 1.0f;
        // Height runs from end to end, caps included, so the capsule spans y = 0 to 4 and the Past
        // ray at 4.5 clears it.
        capsule.Height = 4.0f;
        collider = &capsule;
    }
    RaycastHit hit;
    ASSERT_EQ(collider->Raycast({c.origin, c.direction}, hit, 100.0f), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.Distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.Normal, c.normal), 0.0f, 1e-4f);
    EXPECT_EQ(hit.HitCollider, collider);
}

// Every shape is 1 unit from its centre (0, 2, 0) along x and y.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRay,
    ::testing::Combine(::testing::Values("Box", "Sphere", "Capsule"),
                       ::testing::Values(ShapeRayCase{"FromTheSide", {-5.0f, 2.0f, 0.0f}, {1, 0, 0}, true, 4.0f, {-1, 0, 0}},
                                         ShapeRayCase{"FromInside", {0.0f, 2.0f, 0.0f}, {1, 0, 0}, false, 0, {}},
                                         ShapeRayCase{"Away", {-5.0f, 2.0f, 0.0f}, {-1, 0, 0}, false, 0, {}},
                                         ShapeRayCase{"Past", {-5.0f, 4.5f, 0.0f}, {1, 0, 0}, false, 0, {}})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

TEST(PhysicsWorldQueries, RaycastFindsTheNearestOnTheMaskAndSkipsTheIgnored) {
    PhysicsTestScene scene;
    scene.Grid.FillBox({-5, 0, -5}, {5, 0, 5});
    BoxCollider& crate = scene.AddBox("Crate", {0.5f, 3.0f, 0.5f}, glm::vec3(1.0f));
    crate.GetGameObject().Layer = 4;

    RaycastHit hit;
    const Ray down{{0.5f, 10.0f, 0.5f}, {0, -1, 0}};
    ASSERT_TRUE(scene.World().Raycast(down, hit));
    EXPECT_EQ(hit.HitCollider, &crate);
    // The crate is centred at y = 3 with edges of 1, so its top is at 3.5.
    EXPECT_NEAR(hit.Point.y, 3.5f, 1e-5f);

    // All layer bits but the crate's, so the ray goes through it to the floor's top at y = 1.
    ASSERT_TRUE(scene.World().Raycast(down, hit, 100.0f, AllLayers & ~LayerBit(4)));
    EXPECT_EQ(hit.HitCollider, scene.VoxelWorld);
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-5f);

    // The last argument names one collider to skip, though its layer is in the mask.
    ASSERT_TRUE(scene.World().Raycast(down, hit, 100.0f, AllLayers, &crate));
    EXPECT_EQ(hit.HitCollider, scene.VoxelWorld);
    // Nothing here is on layer 7, and 5 units down from y = 10 end at y = 5, above the crate.
    EXPECT_FALSE(scene.World().Raycast(down, hit, 5.0f, LayerBit(7)));

    crate.SetEnabled(false);  // a disabled collider is gone from the world
    ASSERT_TRUE(scene.World().Raycast(down, hit));
    EXPECT_EQ(hit.HitCollider, scene.VoxelWorld);
}

TEST(PhysicsWorldQueries, OverlapSphereByLayerMask) {
    PhysicsTestScene scene;
    scene.Grid.SetFull({0, 0, 0});
    BoxCollider& box = scene.AddBox("Box", {3.0f, 0.5f, 0.5f}, glm::vec3(1.0f));
    box.GetGameObject().Layer = 2;
    GameObject& ball = scene.Scene().CreateObject("Ball");
    ball.GetTransform().SetPosition({0.5f, 3.0f, 0.5f});
    ball.Layer = 3;
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();

    // Looks for a collider anywhere in the result, so the order of the answers does not matter.
    auto has = [](const std::vector<Collider*>& v, const Collider* c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    // The block's nearest edge is sqrt(0.5) = 0.71 away and the box's is sqrt(1 + 0.25) = 1.12,
    // both within 1.2. The ball's centre is 1.8 away, which leaves a gap of 0.1 beyond its own
    // radius of 0.5.
    std::vector<Collider*> found = scene.World().OverlapSphere({1.5f, 1.5f, 0.5f}, 1.2f);
    EXPECT_TRUE(has(found, scene.VoxelWorld));
    EXPECT_TRUE(has(found, &box));
    EXPECT_FALSE(has(found, &sphere));

    found = scene.World().OverlapSphere({1.5f, 1.5f, 0.5f}, 1.2f, LayerBit(2));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &box);

    found = scene.World().OverlapSphere({0.5f, 2.0f, 0.5f}, 1.1f, LayerBit(0) | LayerBit(3));
    EXPECT_TRUE(has(found, &sphere));
    EXPECT_TRUE(has(found, scene.VoxelWorld));
    // The block's top is 1 unit below the centre, out of reach for a radius of 0.4.
    EXPECT_TRUE(scene.World().OverlapSphere({0.5f, 2.0f, 0.5f}, 0.4f, LayerBit(0)).empty());
}

}  // namespace

namespace {

// Here half holds half edge lengths, measured from center, unlike the full lengths in
// BoxCollider's Size.
struct BoxOverlapCase {
    const char* name;
    glm::vec3 center;
    glm::vec3 half;
    const char* expected;  // the collider reaching into the box, or "" for none
};

class OverlapBox : public ::testing::TestWithParam<BoxOverlapCase> {};

TEST_P(OverlapBox, ReachingInCountsTouchingDoesNot) {
    const BoxOverlapCase c = GetParam();
    PhysicsTestScene scene;
    scene.Grid.Set({0, 0, 0}, CellShape::Partial({{{0, 0, 0}, {1, 0.5f, 1}}}));  // half slab
    // A box turned 45 degrees about y: a diamond 1.414 across, around (5, 0.5, 0.5).
    BoxCollider& diamond = scene.AddBox("Diamond", {5.0f, 0.5f, 0.5f}, glm::vec3(1.0f));
    diamond.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    // A capsule standing on the slab, 0.4 wide and 1.8 tall.
    GameObject& body = scene.Scene().CreateObject("Body");
    body.GetTransform().SetPosition({-2.5f, 1.4f, 0.5f});
    auto& capsule = body.AddComponent<CapsuleCollider>();
    capsule.Radius = 0.4f;
    capsule.Height = 1.8f;

    const std::vector<Collider*> found = scene.World().OverlapBox(c.center, c.half);
    const std::string expected = c.expected;
    if (expected.empty()) {
        EXPECT_TRUE(found.empty());
        return;
    }
    // The slab, the diamond and the capsule stand far enough apart that a query box reaches one of
    // them at most.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetGameObject().Name(), expected);
}

// OnTopOfTheSlab has its underside at 1.0 - 0.5 = 0.5, level with the slab's top, so it only
// touches. The capsule spans y = 0.5 to 2.3: a box starting at 2.1 reaches in and one starting at
// 2.3 does not. BesideTheDiamondsFace has its nearest corner 0.55 from the diamond's centre along
// both x and z. That is inside the diamond's bounding box, which reaches 0.707, but outside its
// slanted face, so the turned shape itself has to be tested.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapBox,
    ::testing::Values(BoxOverlapCase{"IntoTheSlab", {0.5f, 0.4f, 0.5f}, glm::vec3(0.2f), "VoxelWorld"},
                      BoxOverlapCase{"OnTopOfTheSlab", {0.5f, 1.0f, 0.5f}, glm::vec3(0.5f), ""},
                      BoxOverlapCase{"ACellTheHeadReachesInto", {-2.5f, 2.6f, 0.5f}, glm::vec3(0.5f), "Body"},
                      BoxOverlapCase{"TheCellOverTheHead", {-2.5f, 2.8f, 0.5f}, glm::vec3(0.5f), ""},
                      BoxOverlapCase{"TheCellBesideTheBody", {-1.6f, 1.5f, 0.5f}, glm::vec3(0.5f), ""},
                      BoxOverlapCase{"TheDiamondsCorner", {5.6f, 0.5f, 0.5f}, glm::vec3(0.2f), "Diamond"},
                      BoxOverlapCase{"BesideTheDiamondsFace", {5.75f, 0.5f, 1.25f}, glm::vec3(0.2f), ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
