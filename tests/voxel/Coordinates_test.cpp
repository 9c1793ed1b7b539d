#include <gtest/gtest.h>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {
namespace {

TEST(VoxelCoordinates, IndexIsXPlus16ZPlus256Y) {
    EXPECT_EQ(VoxelIndex(0, 0, 0), 0);
    EXPECT_EQ(VoxelIndex(1, 0, 0), 1);
    EXPECT_EQ(VoxelIndex(0, 0, 1), 16);
    EXPECT_EQ(VoxelIndex(0, 1, 0), 256);
    EXPECT_EQ(VoxelIndex(15, 15, 15), 4095);
    for (int i : {0, 17, 300, 4095}) EXPECT_EQ(VoxelIndex(IndexX(i), IndexY(i), IndexZ(i)), i);
}

TEST(VoxelCoordinates, ChunkSpansCentreMinus8ToCentrePlus7) {
    struct Case {
        glm::dvec3 position;
        ChunkKey key;
        glm::dvec3 centre;
    };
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
        EXPECT_FALSE(ChunkKey::OfPosition(centre + glm::dvec3(8.0)) == k);
    }
}

TEST(VoxelCoordinates, LocalIndexOfNegativeCells) {
    EXPECT_EQ(LocalIndex({-1, -1, -1}), VoxelIndex(15, 15, 15));
    EXPECT_EQ(LocalIndex({-16, 0, 17}), VoxelIndex(0, 0, 1));
    EXPECT_EQ(VoxelWorld::GetVoxelPosition({-0.2, 3.7, 10.0}), glm::dvec3(-0.5, 3.5, 10.5));
}

}  // namespace
}  // namespace Voxel
