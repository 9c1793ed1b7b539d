/*
 * Checks that a block placed in the streamed voxel world outlives the game run that placed it. One
 * test seeds a player record, then runs two harnesses in turn on the same data folder: the first
 * places a block and saves, the second reads the same cell. The runs share nothing else but the
 * cell's coordinates, so what the second one finds must have come from disk. The other test calls
 * the save without entering that world.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/scenes/SceneGameState.h"
#include "game/state/DataManager.h"
#include "game/state/RecordRepair.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "tests/game/state/StateTestSupport.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// A scene with the game state and the streamed world kept in the data
// folder's world store, streamed around a point above the origin column.
void RegisterWorldWithState(Harness& game) {
    game.Runtime().Scenes().Register("WorldSaveTest", [](Engine::Scene& scene) {
        Scenes::AddGameState(scene);
        const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
        EarthWorldOptions options;
        options.World.viewDistance = 2;
        auto world = CreateEarthWorld(content, options);
        // The height has to be read here, because the world is moved into the environment further
        // down.
        const int ground = EarthTerrainOf(*world)->TerrainHeight(0.0, 0.0);
        auto& anchor = scene.CreateObject("World Anchor");
        anchor.GetTransform().SetPosition({0.5f, static_cast<float>(ground) + 2.5f, 0.5f});
        auto& environment = scene.CreateObject("Voxel Environment").AddComponent<Voxel::VoxelEnvironment>();
        environment.SetWorld(std::move(world));
        environment.anchor = &anchor;
    });
}

// Loads the scene and waits until the chunk at the anchor is drawn.
Voxel::VoxelEnvironment& EnterWorld(Harness& game) {
    RegisterWorldWithState(game);
    game.Runtime().Scenes().LoadScene("WorldSaveTest");
    game.Frames(1);
    auto* environment = game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>();
    const glm::dvec3 anchor(game.Scene().Find("World Anchor")->GetTransform().Position());
    // World() is asked about the chunk only once initialized() holds. A timeout is recorded as a
    // failure without ending the test, since a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(game.RunUntil([&] { return environment->initialized() && environment->World().ChunkIsRendered(anchor); }));
    return *environment;
}

HarnessOptions In(const std::filesystem::path& dir) {
    HarnessOptions options;
    options.DataDir = dir;
    return options;
}

TEST(WorldSave, APlacedBlockIsThereAfterARestart) {
    TempDir dir;
    // A returning player, so the scene stays put.
    const auto items = ItemFactory::Load(ItemFactory::DefaultFile());
    const auto buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
    UserData player = NewPlayerRecord(items, buildings);
    SnapshotLists(player);
    Testing::SeedPlayerRecord(dir.Path(), player);

    // Declared outside both runs so that the second looks at exactly the cell the first one
    // filled.
    glm::dvec3 cell;
    {
        Harness game("Menu", In(dir.Path()));
        Voxel::VoxelEnvironment& environment = EnterWorld(game);
        Voxel::VoxelWorld& world = environment.World();
        cell = world.ToWorld(glm::dvec3(game.Scene().Find("World Anchor")->GetTransform().Position()));
        const Voxel::VoxelType* bricks = world.Types().Find("Bricks");
        ASSERT_NE(bricks, nullptr);
        ASSERT_TRUE(world.VoxelPlace(cell, bricks));
        // Shows the block was in place before the save, so a later mismatch points to saving or
        // loading.
        ASSERT_EQ(world.GetVoxel(cell).Type, bricks->Index);
        EXPECT_TRUE(DataManager::Instance()->SaveWorld());
    }
    {
        Harness game("Menu", In(dir.Path()));
        Voxel::VoxelEnvironment& environment = EnterWorld(game);
        Voxel::VoxelWorld& world = environment.World();
        EXPECT_TRUE(world.SavedWorldLoaded());
        // Compared by name, so the check doesn't rely on the type having the same index in both
        // runs.
        EXPECT_EQ(world.TypeOf(world.GetVoxel(cell)).Name, "Bricks");
    }
}

TEST(WorldSave, ASceneWithoutAWorldHasNothingToSave) {
    TempDir dir;
    Harness game("World", In(dir.Path()));
    // True here means that nothing failed, not that something was written.
    EXPECT_TRUE(DataManager::Instance()->SaveWorld());
}

}  // namespace
}  // namespace Brickvale
