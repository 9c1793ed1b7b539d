/*
 * Pins down the arithmetic that turns positions into cells, cells into chunks, and cells into
 * indices within a 16 x 16 x 16 chunk. Negative coordinates get the most attention, because they
 * have to round down and not towards zero. The later cases cover values that have no ordinary
 * cell, such as NaN and infinity, and rays built from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {
namespace {

TEST(VoxelCoordinates, IndexIsXPlus16ZPlus256Y) {
    EXPECT_EQ(VoxelIndex(0, 0, 0), 0);
    EXPECT_EQ(VoxelIndex(1, 0, 0), 1);
    EXPECT_EQ(VoxelIndex(0, 0, 1), 16);
    EXPECT_EQ(VoxelIndex(0, 1, 0), 256);
    // 15 + 16 * 15 + 256 * 15 = 4095, the last index of a chunk.
    EXPECT_EQ(VoxelIndex(15, 15, 15), 4095);
    // Splitting an index and joining it again must give the same number: 300 is y 1, z 2, x 12,
    // since 256 + 32 + 12 = 300.
    for (int i : {0, 17, 300, 4095}) EXPECT_EQ(VoxelIndex(IndexX(i), IndexY(i), IndexZ(i)), i);
}

TEST(VoxelCoordinates, ChunkSpansCentreMinus8ToCentrePlus7) {
    struct Case {
        glm::dvec3 position;
        ChunkKey key;
        glm::dvec3 centre;
    };
    // The key is the position divided by 16 and rounded down, and the centre is key * 16 + 8. For
    // x = -16.01 that gives key -2 and centre -24; rounding towards zero would give key -1.
    const Case cases[] = {
        {{0.0, 0.0, 0.0}, {0, 0, 0}, {8, 8, 8}},
        {{15.99, 15.99, 15.99}, {0, 0, 0}, {8, 8, 8}},
        {{16.0, 0.0, 0.0}, {1, 0, 0}, {24, 8, 8}},
        {{-0.01, 0.0, 0.0}, {-1, 0, 0}, {-8, 8, 8}},
        {{-16.0, -16.0, -16.0}, {-1, -1, -1}, {-8, -8, -8}},
        {{-16.01, 5.0, 31.0}, {-2, 0, 1}, {-24, 8, 24}},
    };
    for (const Case& c : cases) {
        const ChunkKey k = ChunkKey::OfPosition(c.position);
        EXPECT_EQ(k, c.key) << c.position.x << "," << c.position.y << "," << c.position.z;
        EXPECT_EQ(k.Centre(), c.centre);
        const glm::dvec3 centre = k.Centre();
        EXPECT_EQ(ChunkKey::OfPosition(centre - glm::dvec3(8.0)), k);
        EXPECT_EQ(ChunkKey::OfPosition(centre + glm::dvec3(7.99)), k);
        // The upper border belongs to the next chunk, so a chunk covers its lower border but not
        // its upper one.
        EXPECT_FALSE(ChunkKey::OfPosition(centre + glm::dvec3(8.0)) == k);
    }
}

TEST(VoxelCoordinates, LocalIndexOfNegativeCells) {
    EXPECT_EQ(LocalIndex({-1, -1, -1}), VoxelIndex(15, 15, 15));
    // Local coordinates wrap into 0 to 15 for negative cells too: -16 becomes 0, and 17 becomes 1.
    EXPECT_EQ(LocalIndex({-16, 0, 17}), VoxelIndex(0, 0, 1));
    // The result is the centre of the cell that holds the position: -0.2 lies in cell -1, whose
    // centre is -0.5.
    EXPECT_EQ(VoxelWorld::GetVoxelPosition({-0.2, 3.7, 10.0}), glm::dvec3(-0.5, 3.5, 10.5));
}

}  // namespace
}  // namespace Voxel

namespace Voxel {
namespace {

TEST(VoxelCoordinates, AnyValueHasACell) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int cell;
    };
    // NaN maps to cell 0, and values beyond the limit are clamped to plus or minus MaxCellIndex.
    // Clamping applies even where an int could still hold the number, as with 2147483647. Inside
    // the limit the value is rounded down, so -1e-300 is already in cell -1.
    const Case cases[] = {{nan, 0},
                          {inf, Engine::MaxCellIndex},
                          {-inf, -Engine::MaxCellIndex},
                          {1e300, Engine::MaxCellIndex},
                          {-3e9, -Engine::MaxCellIndex},
                          {-0.5, -1},
                          {-1e-300, -1},
                          {-0.0, 0},
                          {-2.0, -2},
                          {7.999999999, 7},
                          {1073741823.9, Engine::MaxCellIndex - 1},
                          {-1073741823.0, 1 - Engine::MaxCellIndex},
                          {-1073741823.5, -Engine::MaxCellIndex},
                          {2147483647.0, Engine::MaxCellIndex}};
    for (const Case& c : cases) EXPECT_EQ(FloorToInt(c.value), c.cell) << c.value;
    const glm::ivec3 cell = FloorToCell({nan, inf, -1e300});
    EXPECT_EQ(cell, glm::ivec3(0, Engine::MaxCellIndex, -Engine::MaxCellIndex));
    // Neighbours of the outermost cell are still ints.
    EXPECT_EQ(ChunkKey::OfCell(cell + glm::ivec3(1)).Y, (Engine::MaxCellIndex + 1) / 16);
}

TEST(VoxelCoordinates, ARayThatIsNotFiniteHitsNothing) {
    VoxelWorld world;
    VoxelHitInfo hit;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(world.RayCast({{nan, 0.0, 0.0}, {0.0f, 0.0f, 1.0f}}, hit, 10.0f));
    EXPECT_FALSE(world.RayCast({{0.0, 0.0, 0.0}, {inf, 0.0f, 0.0f}}, hit, 10.0f));
    EXPECT_FALSE(world.RayCast({{0.0, 0.0, 0.0}, {0.0f, std::nanf(""), 0.0f}}, hit, 10.0f));
    // The same record went through all three casts, so none of them may have left a hit in it.
    EXPECT_FALSE(hit.OnVoxel());
}

}  // namespace
}  // namespace Voxel
