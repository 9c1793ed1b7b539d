#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/scenes/SceneGameState.h"
#include "game/state/BuildingVoxelModel.h"
#include "game/state/DataManager.h"
#include "game/state/RecordRepair.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "tests/game/state/StateTestSupport.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/persistence/WorldStore.h"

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
        const int ground = EarthTerrainOf(*world)->TerrainHeight(0.0, 0.0);
        auto& anchor = scene.CreateObject("World Anchor");
        anchor.GetTransform().SetPosition({0.5f, static_cast<float>(ground) + 2.5f, 0.5f});
        auto& environment = scene.CreateObject("Voxel Environment").AddComponent<Voxel::VoxelEnvironment>();
        environment.SetWorld(std::move(world));
        environment.anchor = &anchor;
    });
}

// Loads the scene, waits for the world and makes sure the chunk at the
// anchor is there (read from the store or generated), whatever streaming does.
Voxel::VoxelEnvironment& EnterWorld(Harness& game) {
    RegisterWorldWithState(game);
    game.Runtime().Scenes().LoadScene("WorldSaveTest");
    game.Frames(1);
    auto* environment = game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>();
    EXPECT_TRUE(game.RunUntil([&] { return environment->initialized(); }));
    Voxel::VoxelWorld& world = environment->World();
    const glm::dvec3 anchor(game.Scene().Find("World Anchor")->GetTransform().Position());
    EXPECT_NE(world.GetChunk(world.ToWorld(anchor), true), nullptr);
    return *environment;
}

// A returning player, so the scene stays put instead of going to the tutorial.
void SeedReturningPlayer(const TempDir& dir) {
    UserData player = NewPlayerRecord(ItemFactory::Load(ItemFactory::DefaultFile()),
                                      BuildingFactory::Load(BuildingFactory::DefaultFile()));
    SnapshotLists(player);
    Testing::SeedPlayerRecord(dir.Path(), player);
}

HarnessOptions In(const std::filesystem::path& dir) {
    HarnessOptions options;
    options.DataDir = dir;
    return options;
}

TEST(WorldSave, APlacedBlockIsThereAfterARestart) {
    TempDir dir;
    SeedReturningPlayer(dir);

    glm::dvec3 cell;
    {
        Harness game("Menu", In(dir.Path()));
        Voxel::VoxelEnvironment& environment = EnterWorld(game);
        Voxel::VoxelWorld& world = environment.World();
        cell = world.ToWorld(glm::dvec3(game.Scene().Find("World Anchor")->GetTransform().Position()));
        const Voxel::VoxelType* bricks = world.Types().Find("Bricks");
        ASSERT_NE(bricks, nullptr);
        ASSERT_TRUE(world.VoxelPlace(cell, bricks));
        ASSERT_EQ(world.GetVoxel(cell).Type, bricks->Index);
        ASSERT_NE(world.Store(), nullptr) << world.StoreProblem();
        EXPECT_TRUE(DataManager::Instance()->SaveAllNow());
        EXPECT_GT(world.Store()->ChunkCount(), 0u);
    }
    {
        Harness game("Menu", In(dir.Path()));
        Voxel::VoxelEnvironment& environment = EnterWorld(game);
        Voxel::VoxelWorld& world = environment.World();
        EXPECT_TRUE(world.SavedWorldLoaded());
        EXPECT_EQ(world.TypeOf(world.GetVoxel(cell)).Name, "Bricks");
    }
}

TEST(WorldSave, AJourneyKeepsTheChunksInMemoryBoundedAndTheEditLeftBehindInTheStore) {
    TempDir dir;
    SeedReturningPlayer(dir);
    Harness game("Menu", In(dir.Path()));
    Voxel::VoxelEnvironment& environment = EnterWorld(game);
    Voxel::VoxelWorld& world = environment.World();
    Engine::Transform& anchor = game.Scene().Find("World Anchor")->GetTransform();
    const glm::dvec3 home = world.ToWorld(glm::dvec3(anchor.Position()));
    const Voxel::VoxelType* bricks = world.Types().Find("Bricks");
    ASSERT_TRUE(world.VoxelPlace(home, bricks));
    const Voxel::ChunkKey edited = Voxel::ChunkKey::OfPosition(home);

    // What may stay round the player: the view distance and a margin of three
    // chunks each way, in every layer the world has, and the edit until saved.
    const int keep = world.ViewDistance() + 3;
    std::size_t columns = 0;
    for (int dz = -keep; dz <= keep; ++dz)
        for (int dx = -keep; dx <= keep; ++dx) columns += dx * dx + dz * dz <= keep * keep ? 1 : 0;
    const int layers = Voxel::ChunkCoord(world.Definition().maxHeight) - Voxel::ChunkCoord(world.Definition().minHeight) + 3;
    const std::size_t bound = columns * static_cast<std::size_t>(layers) + 1;

    // Forty chunks east, a chunk at a time, the save half-way.
    std::size_t most = 0;
    for (int step = 1; step <= 40; ++step) {
        anchor.SetPosition(anchor.Position() + glm::vec3(16.0f, 0.0f, 0.0f));
        game.Frames(1);  // the world sees the anchor move
        ASSERT_TRUE(game.RunUntil([&] { return world.StreamingIdle(); }, 6000)) << "step " << step;
        most = std::max(most, world.LoadedChunkCount());
        if (step == 20) {
            ASSERT_NE(world.GetChunk(edited), nullptr) << "an edit not saved yet stays in memory";
            ASSERT_TRUE(DataManager::Instance()->SaveAllNow());
        }
    }
    EXPECT_LE(most, bound);
    EXPECT_EQ(world.GetChunk(edited), nullptr) << "saved and far behind: let go";
    Voxel::ChunkVoxels stored;
    bool above = false;
    ASSERT_EQ(world.Store()->Load(edited, stored, above), Voxel::StoreResult::Found);
    EXPECT_EQ(stored.Get(Voxel::LocalIndex(Voxel::FloorToCell(home))).Type, bricks->Index);

    // Back home the edit comes back from the store.
    anchor.SetPosition(glm::vec3(world.ToScene(home)));
    game.Frames(1);
    ASSERT_TRUE(game.RunUntil([&] { return world.StreamingIdle() && world.GetChunk(edited); }, 6000));
    EXPECT_EQ(world.GetVoxel(home).Type, bricks->Index);
}

TEST(WorldSave, ASceneWithoutAWorldHasNothingToSave) {
    TempDir dir;
    Harness game("World", In(dir.Path()));
    EXPECT_TRUE(DataManager::Instance()->SaveWorld());
    EXPECT_EQ(DataManager::Instance()->GetVoxelModelDefinition(0), nullptr);
}

TEST(WorldSave, ABuildingShowsAsTheWorldsOutline) {
    TempDir dir;
    SeedReturningPlayer(dir);
    Harness game("Menu", In(dir.Path()));
    Voxel::VoxelWorld& world = EnterWorld(game).World();
    DataManager* data = DataManager::Instance();
    const Voxel::ModelDefinition* model = data->GetVoxelModelDefinition(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, data->GetVoxelModelDefinition(0));  // one model per building for the scene
    EXPECT_EQ(data->GetVoxelModelDefinition(data->Buildings().BuildingDatas.size()), nullptr);
    ASSERT_EQ(model->bits.size(), data->GetModelDefinition(0).Bits.size());

    const OutlinePlacement placement = OutlinePlacementFor({4.0f, 30.0f, -2.0f}, 90);
    world.ModelHighlight(model, placement.Position, placement.RotationDegrees);
    game.Frames(2);  // drawn by the world's renderer binding
    EXPECT_TRUE(world.Outline().visible);
    EXPECT_EQ(world.Outline().model, model);
}

}  // namespace
}  // namespace Brickvale
