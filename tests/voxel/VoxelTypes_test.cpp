/*
 * Checks the type registry through a running empty world: lookup by name and index, the outline
 * types derived from building blocks, and the refusal of late registrations. Index 0 is the empty
 * type and doubles as the answer for an index out of range, whereas an unknown name gives null.
 */
#include <gtest/gtest.h>

#include "voxel/types/VoxelTypeRegistry.h"
#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

TEST(VoxelTypes, LookedUpByNameWithIndexZeroEmpty) {
    auto world = Testing::EmptyWorld();
    const VoxelTypeRegistry& types = world->Types();
    EXPECT_EQ(types.Get(0).Name, "Empty");
    const VoxelType* stone = types.Find("Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(stone->Index, EmptyType);
    // Compares addresses: both lookups must lead to the same stored object, not to equal copies.
    EXPECT_EQ(&types.Get(stone->Index), stone);
    EXPECT_EQ(types.Find("No Such Block"), nullptr);
    EXPECT_EQ(types.Get(60000).Name, "Empty");
}

TEST(VoxelTypes, EveryRealBlockGetsAnOutlineType) {
    auto world = Testing::EmptyWorld();
    const VoxelTypeRegistry& types = world->Types();
    for (const char* name : {"Grass", "Stone", "Glass", "Leaves", "Wood"}) {
        const VoxelType* real = types.Find(name);
        const VoxelType* outline = types.Find(std::string(name) + " Trans");
        ASSERT_NE(outline, nullptr) << name;
        EXPECT_TRUE(outline->ForAutoBuilding);
        // The link runs from outline to real block by index, so an outline can be turned into its
        // block without parsing the name.
        EXPECT_EQ(outline->ReplacementType, real->Index);
        EXPECT_FALSE(real->ForAutoBuilding);
        EXPECT_FALSE(outline->IsSolid()) << "outline voxels never block movement";
    }
    // Water, plants and bedrock are not building blocks, and outlines get no outline.
    for (const char* name : {"Water Trans", "Tall Grass Trans", "Bedrock Trans", "Stone Trans Trans"})
        EXPECT_EQ(types.Find(name), nullptr) << name;
}

TEST(VoxelTypes, RegistryIsFrozenOnceTheWorldRuns) {
    auto world = Testing::EmptyWorld();
    VoxelType late;
    late.Name = "Late";
    EXPECT_EQ(world->Types().Register(late), nullptr);
    EXPECT_EQ(world->Types().Find("Late"), nullptr);
    // Registering an existing name returns the existing type.
    VoxelType again;
    again.Name = "Stone";
    // A known name is answered even though the registry is frozen; only new names get null.
    EXPECT_EQ(world->Types().Register(again), world->Types().Find("Stone"));
}

}  // namespace
}  // namespace Voxel
