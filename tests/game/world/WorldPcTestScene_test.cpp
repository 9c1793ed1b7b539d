/*
 * Runs the "WorldPcTest" scene in the test harness and compares the live voxel world with the JSON
 * report the game writes about itself. The tests wait until streaming is idle before they count
 * chunks, since the numbers keep moving until then. Expected values are worked out apart from the
 * scene, from the shipped content and settings. The last test points the whole process at a broken
 * content folder and has to put the setting back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "game/world/EarthTerrain.h"
#include "game/world/WorldContent.h"
#include "game/world/WorldEngineSettings.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {

// Goes through a real report file, so the tests see what a reader of the report would. Indexing a
// json that isn't const adds a null for an absent key, so a report without the section shows up in
// the caller's checks, not here.
nlohmann::json WorldSection(Testing::Harness& game, const Testing::TempDir& dir) {
    const auto file = dir.Path() / "report.json";
    EXPECT_TRUE(game.Host().WriteReport(file));
    nlohmann::json report;
    std::ifstream(file) >> report;
    return report["game"]["world"];
}

// Asks a bare terrain generator for the height, with an empty type registry and no voxel world, to
// have a figure that doesn't come from the scene under test. Seed is set after Configure, so the
// caller's seed is the one in place when the height is computed.
int OriginHeight(std::int32_t seed) {
    const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    EarthTerrain terrain;
    terrain.Configure(content, Voxel::VoxelTypeRegistry{});
    terrain.Seed = seed;
    return terrain.TerrainHeight(0.0, 0.0);
}

TEST(WorldPcTestScene, StreamsTheWorldRoundTheOriginAndReportsIt) {
    struct Case {
        std::optional<std::uint32_t> seed;
        std::int32_t expectedSeed;
    };
    const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    // The option is an unsigned 32-bit number but the terrain takes a signed one, so large seeds
    // wrap: 3000000000 - 4294967296 = -1294967296. Without an option the seed of the content
    // applies.
    const Case cases[] = {{std::nullopt, content.Settings.Seed}, {1234u, 1234}, {3000000000u, -1294967296}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedSeed);
        Testing::HarnessOptions options;
        options.Seed = c.seed;
        options.ViewDistance.reset();  // the world settings' own distance
        Testing::Harness game("WorldPcTest", options);
        auto* environment = game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>();
        ASSERT_NE(environment, nullptr);
        // initialized() is asked first, and && stops there while it is false, so World() isn't
        // touched before the environment is ready.
        ASSERT_TRUE(game.RunUntil([&] { return environment->initialized() && environment->World().StreamingIdle(); }, 20000));
        // The chunk the anchor stands in has a mesh handed over.
        const glm::dvec3 anchor = glm::dvec3(game.Scene().Find("World Anchor")->GetTransform().Position());
        EXPECT_TRUE(environment->World().ChunkIsRendered(anchor));

        Testing::TempDir dir;
        const nlohmann::json world = WorldSection(game, dir);
        // The report gives the seed as the player typed it, 3000000000, while the ground height
        // below must match the wrapped one. long long holds both forms.
        EXPECT_EQ(world["seed"].get<long long>(), c.seed ? static_cast<long long>(*c.seed) : c.expectedSeed);
        EXPECT_EQ(world["ground_height_at_origin"], OriginHeight(c.expectedSeed));
        EXPECT_EQ(world["view_distance"], LoadWorldEngineSettings(DefaultSettingsFile()).viewDistance);
        // Loose lower bounds, so that a change to the landscape doesn't break them. Chunks may be
        // loaded without being rendered, hence the comparison two lines down.
        EXPECT_GT(world["chunks_loaded"].get<int>(), 500);
        EXPECT_GT(world["chunks_rendered"].get<int>(), 100);
        EXPECT_LE(world["chunks_rendered"].get<int>(), world["chunks_loaded"].get<int>());
        EXPECT_TRUE(world["streaming_idle"].get<bool>());
    }
}

TEST(WorldPcTestScene, TheViewDistanceOptionSetsHowFarTheWorldStreams) {
    Testing::HarnessOptions options;
    options.ViewDistance = 3;
    Testing::Harness game("WorldPcTest", options);
    auto* environment = game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>();
    ASSERT_NE(environment, nullptr);
    ASSERT_TRUE(
        game.RunUntil([&] { return environment->initialized() && environment->World().StreamingIdle(); }, 20000));
    EXPECT_EQ(environment->World().ViewDistance(), 3);
    Testing::TempDir dir;
    const nlohmann::json world = WorldSection(game, dir);
    EXPECT_EQ(world["view_distance"], 3);
    EXPECT_TRUE(world["streaming_idle"].get<bool>());
    // Every chunk streamed lies within the distance and the ring of neighbours its meshes need.
    const Voxel::ChunkKey anchor =
        Voxel::ChunkKey::OfPosition(glm::dvec3(game.Scene().Find("World Anchor")->GetTransform().Position()));
    // Distance is the larger of the X and Z gaps, so the allowed area is a square: a chunk 4 along
    // X and 2 along Z counts as 4, which is just within the limit. Height is left out.
    int farthest = 0;
    environment->World().ForEachChunk([&](const Voxel::VoxelChunk& c) {
        farthest = std::max({farthest, std::abs(c.Key().X - anchor.X), std::abs(c.Key().Z - anchor.Z)});
    });
    EXPECT_LE(farthest, 3 + 1);
    EXPECT_EQ(world["chunks_pending"], 0);
}

TEST(WorldPcTestScene, BrokenWorldContentIsLoggedAndReportedAndTheSceneStillRuns) {
    Testing::TempDir content;
    // The whole content folder is copied, not just the world part, because the setting below
    // redirects everything the game loads from it.
    std::filesystem::copy(Engine::ContentFolder(), content.Path(), std::filesystem::copy_options::recursive);
    // Nearly all other fields are absent too, yet the report must still name the height rule.
    // Reordering the loader's checks can therefore fail this test.
    std::ofstream(content.Path() / "world" / "world.json") << R"({"seed": 1, "minHeight": 10, "maxHeight": 5})";
    const auto shipped = Engine::ContentFolder();
    Engine::SetContentFolder(content.Path());
    {
        // The log is created before the game, so it catches messages from the scene's start. The
        // block also ends the game before the content folder is switched back.
        Testing::LogCapture log;
        Testing::Harness game("WorldPcTest");
        game.Frames(5);
        EXPECT_EQ(game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>(), nullptr);
        EXPECT_TRUE(log.Contains("World content rejected"));
        EXPECT_TRUE(log.Contains("minHeight"));
        Testing::TempDir dir;
        const nlohmann::json world = WorldSection(game, dir);
        const std::string error = world["error"];
        EXPECT_NE(error.find("world.json"), std::string::npos);
        EXPECT_NE(error.find("must not be above maxHeight"), std::string::npos);
    }
    // An empty path brings back the default folder, as the next line confirms. The setting
    // outlives this test, so leaving it out would send later tests in the same process to the
    // temporary copy.
    Engine::SetContentFolder({});
    EXPECT_EQ(Engine::ContentFolder(), shipped);
}

}  // namespace
}  // namespace Brickvale
