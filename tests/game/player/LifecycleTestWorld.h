/*
 * Builds a playable scene for tests and lets them drive it frame by frame. The constructor adds
 * the services, then loads the scene, whose builder fills the public pointers and links player,
 * input, camera, wait panel and environment. Tests edit the world through World() and move time on
 * with Frames, Seconds or RunUntil. Chunk work runs on a worker thread in real time while game
 * time moves by kDt a frame, so waiting for the world needs RunUntil rather than a fixed count of
 * frames.
 */
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/InstallRenderer.h"
#include "game/player/CharacterRigs.h"
#include "game/player/GravitySource.h"
#include "game/player/PlayerManager.h"
#include "tests/game/player/PlayerTestWorld.h"
#include "tests/support/StepUntil.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/SampleTerrain.h"

namespace Brickvale::Testing {

struct LifecycleWorldOptions {
    // A folder of an earlier run's stores; a fresh one otherwise.
    std::filesystem::path DataFolder;
    // Generated hills (with a lake level) instead of an empty world.
    bool SampleTerrain = false;
    // Position of the body's pivot, not its feet: with a capsule 1.8 high, y = 2 puts the feet at
    // 1.1.
    glm::vec3 Spawn{0.5f, 2.0f, 0.5f};
    bool StartOnFlat = true;
    bool WithRigs = false;
    // Not owned: a sink passed in must outlive the world, so declare it before the LifecycleWorld.
    Voxel::ChunkMeshSink* MeshSink = nullptr;  // null: the renderer's
};

// The player in a real voxel world on its environment: the null renderer,
// silent audio, a data folder for the world's store, streaming and physics
// as in play. The empty world has the sample types plus the few the tests
// need: grass and sand with landing clips of their own, stone without,
// and water of levels 7 and 8.
class LifecycleWorld {
public:
    explicit LifecycleWorld(LifecycleWorldOptions options) {
        _runtime = std::make_unique<Engine::Runtime>();
        Engine::InstallRenderer(*_runtime, nullptr);
        _runtime->Services().Add<Engine::AudioSystem>(false);
        _runtime->Services().Add<Engine::Platform, Engine::DevicePlatform>(options.DataFolder, nullptr);
        // The builder keeps its own copy of the options but a plain pointer to this object, which
        // therefore has to stay at one address; the class can be neither copied nor moved.
        _runtime->Scenes().Register("Lifecycle", [this, options](Engine::Scene& scene) {
            auto& worldObject = scene.CreateObject("Voxel Environment");
            Environment = &worldObject.AddComponent<Voxel::VoxelEnvironment>();
            Environment->SetWorld(options.SampleTerrain ? SampleWorld() : TestWorld());
            Environment->meshSink = options.MeshSink;
            // The player takes its up axis from the gravity sources; without one it would neither
            // fall nor walk.
            scene.CreateObject("Gravity").AddComponent<GravitySource>();

            Input = &scene.CreateObject("Input").AddComponent<TestInputController>();
            Input->SetInputEnabled(true);
            Engine::GameObject& player = scene.CreateObject("Player");
            player.GetTransform().SetPosition(options.Spawn);
            Body = &player.AddComponent<Engine::Rigidbody>();
            auto& capsule = player.AddComponent<Engine::CapsuleCollider>();
            capsule.Radius = 0.4f;
            capsule.Height = 1.8f;
            Player = &player.AddComponent<PlayerManager>();
            Player->StartOnFlat = options.StartOnFlat;
            Engine::GameObject& camera = scene.CreateObject("Main Camera", &player);
            // The pivot is 0.9 above the feet, so the camera sits at 1.6. The water tests depend
            // on this height.
            camera.GetTransform().SetLocalPosition({0.0f, 0.7f, 0.0f});
            camera.AddComponent<Engine::Camera>();
            WaitPanel = &scene.CreateObject("Wait Panel");
            // Hidden from the start, so a test that finds it active knows the player has shown it.
            WaitPanel->SetActive(false);
            Player->_inputController = Input;
            Player->_camera = &camera;
            Player->_virtualCameraFirstPerson = &camera;
            Player->_waitPanel = WaitPanel;
            Camera = &camera;
            // The environment and the player work as a pair: origin shifts pause the controller
            // set here.
            Environment->characterController = Player;
            if (options.WithRigs) Rigs = AddCharacterRigs(scene, *Player, camera);
        });
        _runtime->Scenes().LoadImmediately("Lifecycle");
    }

    // A destroyed world that never quit in order: nothing beyond the autosaves is written.
    ~LifecycleWorld() { _runtime.reset(); }

    // Game time moves by exactly kDt for each frame, however long the frame takes to run.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) _runtime->Frame(kDt);
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses none:
    // 0.9 seconds gives 54 frames, not 53.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
    // Frames paced so the world's workers keep up (see StepUntil for when it gives up).
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        // The short sleep gives the worker thread real time to finish chunks. 3000 frames stand
        // for 50 seconds of game time.
        return StepUntil(condition, maxFrames, [this] {
            Frames();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        });
    }
    bool RunUntilPlaying() {
        // The environment is asked first, as the player's state means little before the world is
        // up.
        return RunUntil([&] { return Environment->initialized() && Player->Enabled() && !Player->WaitingForChunk(); });
    }

    Engine::Runtime& Runtime() { return *_runtime; }
    Voxel::VoxelWorld& World() { return Environment->World(); }
    const Voxel::VoxelType* Type(const char* name) { return World().Types().Find(name); }

    static constexpr float kDt = 1.0f / 60.0f;

    // These pointers are filled by the scene builder and belong to the scene; they end with
    // _runtime.
    Voxel::VoxelEnvironment* Environment = nullptr;
    TestInputController* Input = nullptr;
    Engine::Rigidbody* Body = nullptr;
    PlayerManager* Player = nullptr;
    Engine::GameObject* Camera = nullptr;
    Engine::GameObject* WaitPanel = nullptr;
    CharacterRigs Rigs;

private:
    static void AddTestTypes(Voxel::VoxelWorld& world) {
        auto block = [&](const char* name, const char* landing) {
            Voxel::VoxelType t;
            t.Name = name;
            t.landingSound = landing;
            world.Types().Register(std::move(t));
        };
        block("Grass", "land_grass");
        block("Sand", "land_sand");
        block("Stone", "");
        for (int level : {7, 8}) {
            Voxel::VoxelType t;
            t.Name = "Water " + std::to_string(level);
            t.RenderType = Voxel::RenderType::Water;
            t.Opacity = Voxel::OpacityWater;
            t.WaterHeight = static_cast<std::uint8_t>(level);
            // The green part differs by level, 0.2 for level 7 and 0.3 for level 8, so a test can
            // tell whose colour the overlay took.
            t.diveColor = {0.0f, 0.2f + 0.1f * static_cast<float>(level - 7), 0.5f, 0.7f};
            world.Types().Register(std::move(t));
        }
    }
    static std::unique_ptr<Voxel::VoxelWorld> TestWorld() {
        Voxel::WorldDefinition def;
        def.Name = "Lifecycle";
        def.minHeight = -16;
        def.maxHeight = 32;
        // A short view distance and a single worker keep the world small and quick to get ready.
        Voxel::WorldOptions o;
        o.viewDistance = 2;
        o.workerThreads = 1;
        auto world = std::make_unique<Voxel::VoxelWorld>(std::move(def), o);
        AddTestTypes(*world);
        Voxel::AddSampleContent(*world);
        return world;
    }
    // AddTestTypes is not run for this world, so tests on it can't count on names such as "Water
    // 7".
    static std::unique_ptr<Voxel::VoxelWorld> SampleWorld() {
        Voxel::WorldOptions o;
        o.viewDistance = 2;
        o.workerThreads = 1;
        return Voxel::MakeSampleWorld("Hills", o);
    }

    std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace Brickvale::Testing
