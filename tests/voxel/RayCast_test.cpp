/*
 * Casts rays through small worlds that are empty but for a few placed voxels, and checks the whole
 * hit record against geometry worked out by hand. The first fixture holds one full stone block;
 * the second holds half slabs, where a ray may enter a cell and still miss what is in it. SetUp
 * builds a new world for each test, so a voxel placed in one test cannot affect another. Distance
 * limit and minimum opacity are varied against the same scenes.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

// One stone in cell (5,5,5). It spans 5.0 to 6.0 on each axis, so the expected points lie on those
// planes.
class RayCastTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::EmptyWorld();
        stone = Testing::Type(*world, "Stone");
        // A fatal failure here keeps the test body from running, so no test casts into a world
        // without its stone.
        ASSERT_TRUE(world->VoxelPlace({5.5, 5.5, 5.5}, stone));
    }
    std::unique_ptr<VoxelWorld> world;
    // Not owned. It is compared by address with hit.type.
    const VoxelType* stone = nullptr;
};

TEST_F(RayCastTest, HitRecordOfEachFace) {
    struct Case {
        glm::dvec3 origin;
        glm::vec3 direction;
        glm::vec3 normal;
        glm::dvec3 point;
    };
    // The diagonal needs 2.5 on both axes to get from (3.0, 8.5) to (5.5, 6.0). It passes x = 5 at
    // y = 6.5, still above the stone, so the top is the first face it meets.
    const Case cases[] = {
        {{5.5, 5.5, 1.5}, {0, 0, 1}, {0, 0, -1}, {5.5, 5.5, 5.0}},
        {{5.5, 5.5, 9.5}, {0, 0, -1}, {0, 0, 1}, {5.5, 5.5, 6.0}},
        {{1.5, 5.5, 5.5}, {1, 0, 0}, {-1, 0, 0}, {5.0, 5.5, 5.5}},
        {{9.5, 5.5, 5.5}, {-1, 0, 0}, {1, 0, 0}, {6.0, 5.5, 5.5}},
        {{5.5, 9.5, 5.5}, {0, -1, 0}, {0, 1, 0}, {5.5, 6.0, 5.5}},
        {{5.5, 1.5, 5.5}, {0, 1, 0}, {0, -1, 0}, {5.5, 5.0, 5.5}},
        {{3.0, 8.5, 5.5}, {1, -1, 0}, {0, 1, 0}, {5.5, 6.0, 5.5}},  // diagonal onto the top
    };
    for (const Case& c : cases) {
        VoxelHitInfo hit;
        ASSERT_TRUE(world->RayCast({c.origin, c.direction}, hit, 20.0f)) << c.origin.x << " " << c.origin.z;
        EXPECT_TRUE(hit.OnVoxel());
        EXPECT_EQ(hit.normal, c.normal);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-6);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-6);
        EXPECT_NEAR(hit.point.z, c.point.z, 1e-6);
        // The diagonal's direction is not of unit length. The distance must still be in world
        // units: 2.5 times the square root of 2, about 3.54, and not 2.5.
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-4);
        EXPECT_EQ(hit.voxelPosition, glm::ivec3(5, 5, 5));
        EXPECT_EQ(hit.voxelCenter, glm::dvec3(5.5, 5.5, 5.5));
        EXPECT_EQ(hit.voxelIndex, VoxelIndex(5, 5, 5));
        EXPECT_EQ(hit.type, stone);
        EXPECT_EQ(hit.voxel.Type, stone->Index);
    }
}

TEST_F(RayCastTest, DistanceLimitIsHonoured) {
    VoxelHitInfo hit;
    // The ray starts in cell z = -1 and crosses zero, so the limit of 5.0 ends at z = 4.5, half a
    // unit short of the stone.
    const Ray ray{{5.5, 5.5, -0.5}, {0, 0, 1}};  // face at 5.5 units
    EXPECT_FALSE(world->RayCast(ray, hit, 5.0f));
    EXPECT_FALSE(hit.OnVoxel());
    EXPECT_TRUE(world->RayCast(ray, hit, 6.0f));
    EXPECT_TRUE(world->RayCast(ray, hit, 0.0f)) << "0 means no limit";
}

TEST_F(RayCastTest, WaterAndPlantsCountOnlyAboveMinimumOpacity) {
    world->VoxelPlace({5.5, 5.5, 3.5}, Testing::Type(*world, "Water"));
    world->VoxelPlace({5.5, 5.5, 4.5}, Testing::Type(*world, "Tall Grass"));
    const Ray ray{{5.5, 5.5, 0.5}, {0, 0, 1}};
    struct Case {
        int minOpacity;
        const char* expected;
    };
    // The threshold is inclusive: water still stops the ray at 2 and lets it through at 3, and the
    // grass does the same at 3 and 4. Air is no hit even at 0, as the ray crosses cells 0 to 2
    // before it meets the water.
    const Case cases[] = {{0, "Water"}, {2, "Water"}, {3, "Tall Grass"}, {4, "Stone"}, {15, "Stone"}};
    for (const Case& c : cases) {
        VoxelHitInfo hit;
        ASSERT_TRUE(world->RayCast(ray, hit, 20.0f, c.minOpacity));
        EXPECT_EQ(hit.type->Name, c.expected) << "min opacity " << c.minOpacity;
    }
    EXPECT_EQ(world->GetVoxel(glm::dvec3{5.5, 5.5, 3.5}).WaterLevel(), WaterLevelFull);
}

TEST_F(RayCastTest, StaysExactFarFromTheOrigin) {
    // At three million a float can only step by 0.25, so positions here have to stay in double
    // precision to be exact.
    const glm::dvec3 far{3'000'000.5, 5.5, -2'000'000.5};
    ASSERT_TRUE(world->VoxelPlace(far, stone));
    VoxelHitInfo hit;
    ASSERT_TRUE(world->RayCast({far + glm::dvec3(-3.0, 0.25, 0.0), {1, 0, 0}}, hit, 10.0f));
    // Cells are found by rounding down, not towards zero: z = -2'000'000.5 lies in cell
    // -2'000'001.
    EXPECT_EQ(hit.voxelPosition, glm::ivec3(3'000'000, 5, -2'000'001));
    EXPECT_NEAR(hit.point.x, 3'000'000.0, 1e-6);
    EXPECT_EQ(hit.normal, glm::vec3(-1, 0, 0));
}

TEST_F(RayCastTest, NothingToHit) {
    VoxelHitInfo hit;
    EXPECT_FALSE(world->RayCast({{0.5, 30.5, 0.5}, {0, 1, 0}}, hit, 100.0f));
    // A miss is marked by -1, because 0 is the index of a real cell.
    EXPECT_EQ(hit.voxelIndex, -1);
    // A zero vector cannot be normalised, so this has to end as a plain miss.
    EXPECT_FALSE(world->RayCast({{0.5, 30.5, 0.5}, {0, 0, 0}}, hit, 100.0f)) << "no direction";
}

// Half slabs: a lower one at (5,5,5) and an upper one at (8,5,5), stone
// behind both at z = 8, and nothing else.
class SlabRayCastTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::EmptyWorld();
        lower = Testing::Type(*world, "Stone Slab");
        upper = Testing::Type(*world, "Stone Slab Top");
        stone = Testing::Type(*world, "Stone");
        // The lower slab fills y 5.0 to 5.5 of its cell and the upper one 5.5 to 6.0. The stones
        // behind catch the rays that pass through the empty halves.
        ASSERT_TRUE(world->VoxelPlace({5.5, 5.5, 5.5}, lower));
        ASSERT_TRUE(world->VoxelPlace({8.5, 5.5, 5.5}, upper));
        ASSERT_TRUE(world->VoxelPlace({5.5, 5.5, 8.5}, stone));
        ASSERT_TRUE(world->VoxelPlace({8.5, 5.5, 8.5}, stone));
    }
    std::unique_ptr<VoxelWorld> world;
    const VoxelType* lower = nullptr;
    const VoxelType* upper = nullptr;
    const VoxelType* stone = nullptr;
};

TEST_F(SlabRayCastTest, HitsTheFilledHalfOnItsSurface) {
    struct Case {
        const char* what;
        glm::dvec3 origin;
        glm::vec3 direction;
        glm::ivec3 cell;  // cell hit
        glm::vec3 normal;
        glm::dvec3 point;
    };
    // A ray running exactly along the lower slab's top, at y = 5.5, does not count as touching it.
    // For the diagonals the height at the cell's side decides: from (4.0, 6.7) the ray reaches x =
    // 5 at y = 5.7, above the slab, and lands on its top 0.2 further on, while from (4.0, 6.25) it
    // arrives at y = 5.25 and meets the side.
    const Case cases[] = {
        {"lower from above", {5.5, 9.5, 5.5}, {0, -1, 0}, {5, 5, 5}, {0, 1, 0}, {5.5, 5.5, 5.5}},
        {"lower from below", {5.5, 1.5, 5.5}, {0, 1, 0}, {5, 5, 5}, {0, -1, 0}, {5.5, 5.0, 5.5}},
        {"lower side, low", {5.5, 5.25, 1.5}, {0, 0, 1}, {5, 5, 5}, {0, 0, -1}, {5.5, 5.25, 5.0}},
        {"lower side, empty half", {5.5, 5.75, 1.5}, {0, 0, 1}, {5, 5, 8}, {0, 0, -1}, {5.5, 5.75, 8.0}},
        {"lower top, grazed", {5.5, 5.5, 1.5}, {0, 0, 1}, {5, 5, 8}, {0, 0, -1}, {5.5, 5.5, 8.0}},
        // In through the side above the slab, down onto its top inside the cell.
        {"lower top, diagonal", {4.0, 6.7, 5.5}, {1, -1, 0}, {5, 5, 5}, {0, 1, 0}, {5.2, 5.5, 5.5}},
        // In through the side below the slab's top: the side face.
        {"lower side, diagonal", {4.0, 6.25, 5.5}, {1, -1, 0}, {5, 5, 5}, {-1, 0, 0}, {5.0, 5.25, 5.5}},
        {"upper from below", {8.5, 1.5, 5.5}, {0, 1, 0}, {8, 5, 5}, {0, -1, 0}, {8.5, 5.5, 5.5}},
        {"upper from above", {8.5, 9.5, 5.5}, {0, -1, 0}, {8, 5, 5}, {0, 1, 0}, {8.5, 6.0, 5.5}},
        {"upper side, high", {8.5, 5.75, 1.5}, {0, 0, 1}, {8, 5, 5}, {0, 0, -1}, {8.5, 5.75, 5.0}},
        {"upper side, empty half", {8.5, 5.25, 1.5}, {0, 0, 1}, {8, 5, 8}, {0, 0, -1}, {8.5, 5.25, 8.0}},
        {"upper bottom, diagonal", {7.0, 4.3, 5.5}, {1, 1, 0}, {8, 5, 5}, {0, -1, 0}, {8.2, 5.5, 5.5}},
        // Starting in a slab's empty half.
        {"inside the empty half, down", {5.5, 5.9, 5.5}, {0, -1, 0}, {5, 5, 5}, {0, 1, 0}, {5.5, 5.5, 5.5}},
        {"inside the empty half, up", {8.5, 5.1, 5.5}, {0, 1, 0}, {8, 5, 5}, {0, -1, 0}, {8.5, 5.5, 5.5}},
    };
    for (const Case& c : cases) {
        VoxelHitInfo hit;
        ASSERT_TRUE(world->RayCast({c.origin, c.direction}, hit, 20.0f)) << c.what;
        ASSERT_TRUE(hit.OnVoxel()) << c.what;
        EXPECT_EQ(hit.voxelPosition, c.cell) << c.what;
        EXPECT_EQ(hit.normal, c.normal) << c.what;
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-6) << c.what;
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-6) << c.what;
        EXPECT_NEAR(hit.point.z, c.point.z, 1e-6) << c.what;
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-4) << c.what;
        // The record names the cell as for any block.
        EXPECT_EQ(hit.voxelCenter, glm::dvec3(c.cell) + glm::dvec3(0.5)) << c.what;
        EXPECT_EQ(hit.voxelIndex, LocalIndex(c.cell)) << c.what;
        // Read back from the world, so the record is checked against what is stored in the cell.
        const VoxelCell v = world->GetCell(c.cell);
        EXPECT_EQ(hit.voxel, v) << c.what;
        EXPECT_EQ(hit.type, &world->TypeOf(v)) << c.what;
    }
}

TEST_F(SlabRayCastTest, NothingBehindTheEmptyHalfIsNoHit) {
    VoxelHitInfo hit;
    // A limit of 2.0 ends at x = 7.5. The upper slab starts at x = 8 and is filled at this height,
    // so a limit above 2.5 would hit it.
    EXPECT_FALSE(world->RayCast({{5.5, 5.75, 5.5}, {1, 0, 0}}, hit, 2.0f)) << "inside the empty half, out to empty air";
    EXPECT_FALSE(world->RayCast({{5.5, 5.9, 5.5}, {0, 1, 0}}, hit, 20.0f));
    EXPECT_FALSE(hit.OnVoxel());
}

TEST_F(SlabRayCastTest, TheDistanceLimitCountsToTheSurface) {
    // The cell is entered 3.5 units down, the slab's top is 4 units down.
    const Ray down{{5.5, 9.5, 5.5}, {0, -1, 0}};
    VoxelHitInfo hit;
    // 3.8 lies between entering the cell and reaching the slab, so a limit tested only at the
    // cell's border would wrongly give a hit.
    EXPECT_FALSE(world->RayCast(down, hit, 3.8f));
    EXPECT_FALSE(hit.OnVoxel());
    ASSERT_TRUE(world->RayCast(down, hit, 4.1f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5);
}

TEST_F(SlabRayCastTest, MinimumOpacityStillDecides) {
    VoxelHitInfo hit;
    const Ray down{{5.5, 9.5, 5.5}, {0, -1, 0}};
    world->VoxelPlace({5.5, 7.5, 5.5}, Testing::Type(*world, "Water"));
    ASSERT_TRUE(world->RayCast(down, hit, 20.0f, OpacityWater));
    EXPECT_EQ(hit.type->Name, "Water");
    ASSERT_TRUE(world->RayCast(down, hit, 20.0f, OpacityWater + 1));
    EXPECT_EQ(hit.type, lower);
    // One above the slab's own opacity lets the ray through both water and slab, and nothing lies
    // below them.
    EXPECT_FALSE(world->RayCast(down, hit, 20.0f, lower->Opacity + 1)) << "the slab is not dense enough";
}

}  // namespace
}  // namespace Voxel
