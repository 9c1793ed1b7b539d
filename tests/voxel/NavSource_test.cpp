#include <gtest/gtest.h>

#include "tests/voxel/VoxelTestWorlds.h"
#include "voxel/binding/VoxelNavSource.h"

namespace Voxel {
namespace {

// The navigation box read from the world holds exactly the cells the world
// calls solid: across chunk borders and negative coordinates, with water and
// plants open and chunks not made yet as air.
TEST(VoxelNavSource, TheBoxHoldsTheWorldsSolidCellsAcrossChunks) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    const VoxelType* water = Testing::Type(*world, "Water");
    const VoxelType* plant = Testing::Type(*world, "Tall Grass");
    ASSERT_TRUE(stone && water && plant);
    for (int x = -18; x < 19; ++x)
        for (int z = -17; z < 15; ++z) {
            world->VoxelPlace(glm::dvec3(x, -1, z) + 0.5, stone);
            if ((x + z) % 5 == 0) world->VoxelPlace(glm::dvec3(x, 0, z) + 0.5, water);
            if ((x * z) % 7 == 3) world->VoxelPlace(glm::dvec3(x, 0, z) + 0.5, plant);
            if ((x - z) % 3 == 0) world->VoxelPlace(glm::dvec3(x, 1 + (x & 3), z) + 0.5, stone);
        }
    ASSERT_EQ(world->GetChunk(ChunkKey{3, 0, 0}), nullptr) << "the box reaches a chunk that was never made";

    Engine::SolidCells box;
    box.Min = {-20, -3, -19};
    box.Size = {70, 9, 36};
    box.Solid.assign(static_cast<std::size_t>(box.Size.x * box.Size.y * box.Size.z), 7);
    VoxelNavSource(*world).ReadSolidCells(box);

    int solid = 0;
    for (int y = box.Min.y; y < box.Min.y + box.Size.y; ++y)
        for (int z = box.Min.z; z < box.Min.z + box.Size.z; ++z)
            for (int x = box.Min.x; x < box.Min.x + box.Size.x; ++x) {
                ASSERT_EQ(box.At(x, y, z), world->IsSolid({x, y, z})) << x << ", " << y << ", " << z;
                solid += box.At(x, y, z);
            }
    EXPECT_GT(solid, 37 * 32);
    for (std::uint8_t v : box.Solid) ASSERT_LE(v, 1) << "every cell written";
}

}  // namespace
}  // namespace Voxel
