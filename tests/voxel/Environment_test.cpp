/*
 * Plays a sample voxel world inside an engine runtime, with real worker threads and no visible
 * output. The fixture registers a scene that holds the world and a player, loads it, and lets each
 * test advance it one frame at a time. Since workers finish chunks at their own pace, tests wait
 * for a condition with a time limit and do not count frames. Scene positions and world positions
 * can differ by an origin offset, so checks against voxels go through ToWorld first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/InstallRenderer.h"
#include "engine/render/Renderer.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/SampleTerrain.h"

namespace Voxel {
namespace {

// Start only calls Init, and the column hook counts its calls, so tests can drive UpdateCharacter
// by hand and see when the hook fires.
struct TestCharacter : VoxelCharacterController {
    int xzChanges = 0;
    void Start() override { Init(); }
    void CharacterChangedXZPosition(const glm::dvec3&) override { ++xzChanges; }
};

// The voxel world in a headless scene with the null renderer, stepped frame
// by frame like play.
class VoxelEnvironmentThreads : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::InstallRenderer(runtime, nullptr);
        // The builder captures the fixture and fills in env and character, so both stay null until
        // the scene has been loaded.
        runtime.Scenes().Register("VoxelTest", [this](Engine::Scene& scene) {
            Engine::GameObject& worldObject = scene.CreateObject("World");
            env = &worldObject.AddComponent<VoxelEnvironment>();
            WorldOptions o;
            o.viewDistance = 3;
            o.workerThreads = 2;
            env->SetWorld(MakeSampleWorld("Scene", o));
            Engine::GameObject& player = scene.CreateObject("Player");
            player.GetTransform().SetPosition({8.0f, 40.0f, 8.0f});
            character = &player.AddComponent<TestCharacter>();
            env->characterController = character;
        });
        runtime.Scenes().LoadImmediately("VoxelTest");
    }
    // Frames paced at about 1 ms, for at most `seconds` of wall time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        // A steady clock keeps the limit independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Tested before each frame, so a condition that already holds returns without
            // advancing the scene.
            if (done()) return true;
            runtime.Frame(1.0f / 60.0f);
            // The pause gives the workers real time to build chunks; the 1/60 s passed to the
            // frame is only simulated time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last test, because the final frame may have met the condition just as the time ran
        // out.
        return done();
    }
    Engine::Runtime runtime;
    // Both point at components created in the scene, and the fixture never deletes them.
    VoxelEnvironment* env = nullptr;
    TestCharacter* character = nullptr;
};

TEST_F(VoxelEnvironmentThreads, ThePlayersChunkGetsRenderedThroughTheNullRenderer) {
    int rendered = 0;
    bool initialised = false;
    // One frame has to run first: the environment is expected to be initialized after it, and only
    // then is its world used.
    runtime.Frame(1.0f / 60.0f);
    ASSERT_TRUE(env->initialized());
    env->World().OnChunkRendered.AddListener([&](VoxelChunk&) { ++rendered; });
    initialised = env->World().Initialized();
    const glm::dvec3 player(character->GetTransform().Position());
    ASSERT_TRUE(RunUntil([&] { return env->World().ChunkIsRendered(env->World().ToWorld(player)); }));
    EXPECT_TRUE(initialised);
    EXPECT_GT(rendered, 0);
    auto* renderer = runtime.Services().Get<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // The world's rendered state and the renderer's resident count are separate, so the second
    // gets its own, shorter wait.
    EXPECT_TRUE(RunUntil([&] { return renderer->Chunks().ResidentCount() > 0; }, 5.0));

    nlohmann::ordered_json report;
    runtime.CollectReport.Invoke(report);
    EXPECT_EQ(report["voxel"]["world"], "Scene");
    EXPECT_GT(report["voxel"]["renderedChunks"].get<int>(), 0);
}

TEST_F(VoxelEnvironmentThreads, UnstuckLiftsTheBodyOutOfTheGround) {
    runtime.Frame(1.0f / 60.0f);
    character->GetTransform().SetPosition({8.5f, 5.0f, 8.5f});  // deep in the rock
    // The chunk around the new position has to be ready before Unstuck is called, so that there is
    // ground to be lifted out of.
    ASSERT_TRUE(RunUntil([&] { return env->World().ChunkIsRendered({8.5, 5.0, 8.5}); }));
    character->Unstuck(true);
    const glm::vec3 p = character->GetTransform().Position();
    EXPECT_GT(p.y, 5.0f);
    const glm::dvec3 w = env->World().ToWorld(glm::dvec3(p));
    // The body needs two free cells, the one at its position and the one above, with something to
    // stand on below. A plant is accepted there as well as a solid voxel.
    EXPECT_FALSE(env->World().IsSolid(FloorToCell(w)));
    EXPECT_FALSE(env->World().IsSolid(FloorToCell(w + glm::dvec3(0, 1, 0))));
    EXPECT_TRUE(env->World().IsSolid(FloorToCell(w - glm::dvec3(0, 1, 0))) ||
                env->World().TypeOf(env->World().GetVoxel(w - glm::dvec3(0, 1, 0))).IsPlant());
}

TEST_F(VoxelEnvironmentThreads, FarTravelShiftsTheSceneButNotTheWorld) {
    runtime.Frame(1.0f / 60.0f);
    Engine::GameObject* other = &runtime.ActiveScene().CreateObject("Marker");
    // The marker sits where the player is about to be sent, so one world position, taken before
    // the shift, serves to check both objects.
    other->GetTransform().SetPosition({2000.0f, 30.0f, 5.0f});
    const glm::dvec3 farScene{2000.0, 30.0, 5.0};
    const glm::dvec3 farWorld = env->World().ToWorld(farScene);
    int pre = 0, post = 0;
    env->World().OnOriginShiftPre.AddListener([&](bool&) { ++pre; });
    env->World().OnOriginShiftPost.AddListener([&](const glm::dvec3&) { ++post; });
    character->GetTransform().SetPosition(glm::vec3(farScene));
    // The player is now 2000 units out, and this single frame must shift the origin exactly once.
    // Scene coordinates change, while ToWorld has to return the same place as before.
    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 1);
    const glm::dvec3 nowScene(character->GetTransform().Position());
    EXPECT_LT(std::abs(nowScene.x), 1024.0) << "the player is near the scene origin again";
    EXPECT_EQ(env->World().ToWorld(nowScene), farWorld) << "and at the same place in the world";
    EXPECT_EQ(env->World().ToWorld(glm::dvec3(other->GetTransform().Position())), farWorld) << "every root object moved";
}

TEST_F(VoxelEnvironmentThreads, CharacterHooks) {
    runtime.Frame(1.0f / 60.0f);
    // The column hook runs when the truncated x or z changes, not otherwise.
    character->GetTransform().SetPosition({8.2f, 40.0f, 8.2f});
    character->UpdateCharacter();
    character->GetTransform().SetPosition({8.9f, 41.0f, 8.7f});
    character->UpdateCharacter();
    // Both positions truncate to column (8, 8), so they count once in total, and the climb from y
    // 40 to 41 does not count. Moving x to 9.1 gives column (9, 8) and the second call.
    EXPECT_EQ(character->xzChanges, 1);
    character->GetTransform().SetPosition({9.1f, 41.0f, 8.7f});
    character->UpdateCharacter();
    EXPECT_EQ(character->xzChanges, 2);

    // Starting on flat ground: the lowest sampled land at least one above the water.
    ASSERT_TRUE(character->PlaceOnFlat());
    const glm::dvec3 w = env->World().ToWorld(glm::dvec3(character->GetTransform().Position()));
    const float ground = env->World().GetTerrainHeight(w);
    EXPECT_GE(ground, env->World().Definition().waterLevel + 1.0f);
    // The body is set one unit higher than its own height above the ground, so it starts clear of
    // the terrain.
    EXPECT_NEAR(w.y, ground + character->characterHeight + 1.0f, 1e-3);
}

}  // namespace
}  // namespace Voxel
