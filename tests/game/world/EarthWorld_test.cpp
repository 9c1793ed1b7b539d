/*
 * Checks that loaded content arrives intact in the world and on to the renderer. The first test
 * initializes a world and compares its registered voxel types with the content; the second reads
 * the world definition straight after construction, with its biomes, trees and settings. The last
 * one runs a whole game scene and waits in two stages, first until streaming is idle and then
 * until one known chunk has been uploaded.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/world/WorldTextures.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "tests/game/world/TerrainTestWorld.h"
#include "tests/support/Harness.h"

namespace Brickvale {
namespace {

TEST(EarthWorld, TheWorldRegistersEveryContentTypeUnderItsOwnIndex) {
    Testing::TerrainTestWorld earth;
    earth.Initialize();
    const auto& types = earth.world->Types();
    // Starts at 1, so entry 0 is not compared here. It still counts towards the total checked
    // after the loop.
    for (std::size_t i = 1; i < earth.content.VoxelTypes.size(); ++i) {
        const VoxelTypeData& data = earth.content.VoxelTypes[i];
        const Voxel::VoxelType* type = types.Find(data.Name);
        ASSERT_NE(type, nullptr) << data.Name;
        // Biome data refers to voxels by this number, as Top does in the next test, so types
        // registered in another order would build the landscape from the wrong blocks.
        EXPECT_EQ(type->Index, i) << data.Name;
        EXPECT_EQ(type->IsBedrock, data.IsBedrock);
        EXPECT_EQ(type->IsVegetation, data.IsVegetation);
        EXPECT_EQ(type->Hardness, data.Hardness);
        if (data.ForAutoBuilding) {
            // ReplacementType leads from an outline back to the block it stands for, for example
            // from "Stone Slab Trans" to "Stone Slab".
            const Voxel::VoxelType& block = types.Get(type->ReplacementType);
            EXPECT_EQ(block.Name + " Trans", data.Name);
            // A ghost of its block: same faces, see-through, no behaviour of its own.
            EXPECT_EQ(type->Textures, block.Textures);
            EXPECT_EQ(type->RenderType, Voxel::RenderType::Cutout);
            EXPECT_FALSE(type->IsSolid());
        }
    }
    // The outline types come from the content, so the world adds none of its own.
    EXPECT_EQ(types.Count(), earth.content.VoxelTypes.size());

    // Grass needs a top unlike its sides while the sides match each other. A loader that gave one
    // texture to all faces, or mixed up their order, would fail one of these two checks.
    const Voxel::VoxelType& grass = earth.Type("Grass");
    EXPECT_NE(grass.Textures[static_cast<int>(Voxel::Face::PosY)], grass.Textures[static_cast<int>(Voxel::Face::PosX)]);
    EXPECT_EQ(grass.Textures[static_cast<int>(Voxel::Face::PosX)], grass.Textures[static_cast<int>(Voxel::Face::NegZ)]);
    const Voxel::VoxelType& slab = earth.Type("Stone Slab");
    // A slab stores its related types as indexes, so each is looked up and compared by name. This
    // catches a link that is valid but leads to the wrong voxel.
    EXPECT_EQ(types.Get(slab.upsideDownVoxel).Name, "Stone Slab Top");
    EXPECT_EQ(types.Get(slab.promotesTo).Name, "Stone");
    EXPECT_EQ(slab.Shape, Voxel::VoxelShape::HalfBottom);
    EXPECT_EQ(earth.Type("Stone Slab Top").Shape, Voxel::VoxelShape::HalfTop);
    EXPECT_EQ(earth.Type("Stone Slab Trans").Shape, Voxel::VoxelShape::HalfBottom) << "an outline has its block's shape";
    EXPECT_EQ(earth.Type("Stone").Shape, Voxel::VoxelShape::Full);
    EXPECT_TRUE(earth.Type("Water").IsWater());
    EXPECT_EQ(earth.Type("Water").WaterHeight, 15);
    EXPECT_EQ(earth.Type("Sea Grass").RenderType, Voxel::RenderType::CrossedPlant);
    // Cave air is never drawn and never blocks.
    EXPECT_EQ(types.Get(EarthTerrain::kCaveTypeIndex).Name, "Cave Air");
    EXPECT_EQ(types.Get(EarthTerrain::kCaveTypeIndex).RenderType, Voxel::RenderType::Invisible);
    EXPECT_FALSE(types.Get(EarthTerrain::kCaveTypeIndex).IsSolid());
    EXPECT_EQ(types.Get(EarthTerrain::kCaveTypeIndex).Opacity, 0);
}

TEST(EarthWorld, BiomesAndTreesComeFromTheContent) {
    // Initialize is not called, because the definition is already filled in when the world is
    // constructed.
    Testing::TerrainTestWorld earth;
    const Voxel::WorldDefinition& definition = earth.world->Definition();
    ASSERT_EQ(definition.biomes.size(), earth.content.Biomes.size());
    for (std::size_t b = 0; b < definition.biomes.size(); ++b) {
        const auto& biome = definition.biomes[b];
        const BiomeData& data = earth.content.Biomes[b];
        EXPECT_EQ(biome.Name, data.Name);
        ASSERT_NE(biome.voxelTop, nullptr);
        EXPECT_EQ(biome.voxelTop->Index, data.Top);
        EXPECT_EQ(biome.ores.size(), data.Ores.size());
        for (const auto& tree : biome.trees) {
            ASSERT_NE(tree.tree, nullptr);
            // Each biome holds plain pointers into the definition's tree array. The range check
            // fails if they point into another copy of the trees, or into old storage left behind
            // when the array grew or moved.
            EXPECT_GE(tree.tree, definition.trees.data());
            EXPECT_LT(tree.tree, definition.trees.data() + definition.trees.size());
        }
    }
    // One tree per trunk height of every model.
    std::size_t variants = 0;
    // Both ends of the range count: trunk heights from 4 to 6 make 6 - 4 + 1 = 3 trees.
    for (const TreeModel& t : earth.content.Trees) variants += static_cast<std::size_t>(t.TrunkHeightMax - t.TrunkHeightMin + 1);
    EXPECT_EQ(definition.trees.size(), variants);
    EXPECT_EQ(definition.DefaultBiome()->Name, "Plains");
    EXPECT_EQ(definition.Seed, earth.content.Settings.Seed);
    EXPECT_EQ(definition.waterLevel, earth.content.Settings.WaterLevel);
}

TEST(EarthWorld, TheSceneHandsTexturesAndChunkMeshesToTheRenderer) {
    Testing::Harness game("WorldPcTest");
    auto* textures = game.Scene().FindObjectOfType<WorldTextures>();
    auto* environment = game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>();
    ASSERT_NE(textures, nullptr);
    ASSERT_NE(environment, nullptr);
    auto* renderer = game.Runtime().Services().Get<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // The order inside the condition matters: World() is reached only once the environment reports
    // that it is initialized. The texture and chunk checks below rely on this wait having ended.
    ASSERT_TRUE(game.RunUntil([&] { return environment->initialized() && environment->World().StreamingIdle(); }, 20000));
    EXPECT_TRUE(textures->Uploaded());
    EXPECT_GT(textures->Atlas.LayerCount(), 30);
    // The chunk under the anchor went through the renderer's chunk store.
    const glm::dvec3 anchor = glm::dvec3(game.Scene().Find("World Anchor")->GetTransform().Position());
    // Three units below the anchor lies the chunk whose upload is awaited. The key is worked out
    // from the position, so the test still follows if the scene places its anchor elsewhere.
    const Voxel::ChunkKey key = Voxel::ChunkKey::OfPosition(anchor + glm::dvec3(0, -3, 0));
    // Uploads go nearest the camera first within a per-frame budget, so the
    // frames this takes depend on how many meshes streaming left waiting.
    EXPECT_TRUE(game.RunUntil([&] { return renderer->Chunks().IsUploaded({key.X, key.Y, key.Z}); }));
}

}  // namespace
}  // namespace Brickvale
