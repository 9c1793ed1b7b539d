/*
 * Times one fixed physics step of the player's capsule body in three settings: walking on a
 * hand-made block grid, falling fast high above it, and walking on generated voxel terrain. Each
 * setup registers a scene, loads it, runs one frame and sets the movement input once. After that
 * the loops call the player's FixedUpdate, the simulation and the contact delivery directly,
 * without running whole frames. The walking cases put the body back at its start at intervals, so
 * they repeat one stretch however many iterations the benchmark library picks.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CellShapeGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VoxelCollider.h"
#include "game/player/GravitySource.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "voxel/physics/VoxelPhysicsAdapter.h"
#include "voxel/world/SampleTerrain.h"
#include "voxel/world/VoxelWorld.h"

namespace {

// Input as a scheme leaves it; the benchmark writes the record itself.
class BenchInput : public Brickvale::InputControllerBase {
public:
    void UpdateInputState() override {}
    void LatedUpdateInputState() override {}
};

// The player body walking over a floor of blocks with a two-block wall and a
// single step on its way, as in play.
struct PlayerOnBlocks {
    // The scene builder captures this and passes on the grid's address, so the object must stay
    // where it was constructed.
    PlayerOnBlocks() {
        // Both corners belong to the box: y from -1 to -1 is one layer with its top at y = 0, and
        // the wall's 0 to 1 is two blocks.
        grid.FillBox({-32, -1, -32}, {32, -1, 32});
        grid.FillBox({-32, 0, 12}, {32, 1, 12});  // wall
        grid.FillBox({-32, 0, 5}, {-1, 0, 5});   // a step on the left half
        runtime.Scenes().Register("Bench", [this](Engine::Scene& scene) {
            scene.CreateObject("VoxelWorld").AddComponent<Engine::VoxelCollider>().SetSource(&grid);
            scene.CreateObject("Gravity").AddComponent<Brickvale::GravitySource>();
            input = &scene.CreateObject("Input").AddComponent<BenchInput>();
            input->SetInputEnabled(true);
            Engine::GameObject& camera = scene.CreateObject("Camera");
            Engine::GameObject& body = scene.CreateObject("Player");
            body.GetTransform().SetPosition(Start());
            rigidbody = &body.AddComponent<Engine::Rigidbody>();
            auto& capsule = body.AddComponent<Engine::CapsuleCollider>();
            capsule.Radius = 0.4f;
            capsule.Height = 1.8f;
            player = &body.AddComponent<Brickvale::PlayerManager>();
            player->_inputController = input;
            player->_camera = &camera;
        });
        // The builder must have run by the end of this call, because it sets the input and player
        // pointers used just below.
        runtime.Scenes().LoadImmediately("Bench");
        runtime.Frame(0.02f);  // starts the components
        // At this ratio, the 4.1 units from z = 0.5 until the 0.4 radius meets the step's face at
        // z = 5 bring 1.23 units sideways, from x = 0.5 to -0.73, and the step's cells end at x =
        // 0.
        input->MoveInputAxis = {-0.3f, 1.0f};  // towards the step
        player->ReadInput();
        player->UpdateAxis();
        world = &Engine::PhysicsWorld::Of(runtime.ActiveScene());
    }
    // The height is half the 1.8 capsule above the floor top at y = 0, so the body starts out
    // standing.
    static glm::vec3 Start() { return {0.5f, 0.9f, 0.5f}; }

    // One fixed step: the movement, the simulation, the contact reports.
    void Step(float dt) {
        player->FixedUpdate();
        world->Simulate(dt);
        world->DeliverContacts();
    }

    // Declared before the runtime so that it is destroyed after it: the scene's collider has this
    // grid as its source.
    Engine::CellShapeGrid grid;
    BenchInput* input = nullptr;
    Engine::Runtime runtime;
    Engine::Rigidbody* rigidbody = nullptr;
    Brickvale::PlayerManager* player = nullptr;
    Engine::PhysicsWorld* world = nullptr;
};

void BM_PhysicsStep(benchmark::State& state) {
    PlayerOnBlocks scene;
    const float dt = scene.runtime.GetTime().FixedDeltaTime;
    int steps = 0;
    std::size_t contacts = 0, climbing = 0;
    for (auto _ : state) {
        scene.Step(dt);
        contacts += scene.world->ContactsOf(*scene.rigidbody).size();
        climbing += scene.player->Climbing() ? 1 : 0;
        // Walk the same stretch again: across the floor, over the step, into the wall.
        if (++steps == 400) {
            // Velocity is cleared along with the position; otherwise the next walk would begin
            // with the speed left from the last one.
            steps = 0;
            scene.rigidbody->GetTransform().SetPosition(PlayerOnBlocks::Start());
            scene.rigidbody->SetVelocity(glm::vec3(0.0f));
        }
    }
    // Turns a total into an average per iteration: 100 climbing steps out of 400 give a share of
    // 0.25.
    const auto perStep = [&](std::size_t n) {
        return benchmark::Counter(static_cast<double>(n) / static_cast<double>(state.iterations()));
    };
    state.counters["contacts_per_step"] = perStep(contacts);
    state.counters["climbing_share"] = perStep(climbing);
}
BENCHMARK(BM_PhysicsStep);

void BM_PhysicsStepFalling(benchmark::State& state) {
    PlayerOnBlocks scene;
    const float dt = scene.runtime.GetTime().FixedDeltaTime;
    for (auto _ : state) {
        // At the speed of a long fall, a few sub-steps each step.
        scene.rigidbody->GetTransform().SetPosition({0.5f, 100.0f, 0.5f});
        // Setting both values every time stops gravity from adding up and keeps the body far above
        // the blocks, which end at y = 2. With a step of 0.02 s, this speed covers 1.24 units.
        scene.rigidbody->SetVelocity({0.0f, -62.0f, 0.0f});
        scene.Step(dt);
    }
}
BENCHMARK(BM_PhysicsStepFalling);

// The same step on the voxel engine's own world: the sample landscape's
// chunks round the origin, answered cell by cell through its physics adapter.
void BM_PhysicsStepOnVoxelWorld(benchmark::State& state) {
    Voxel::WorldOptions options;
    options.workerThreads = 1;
    auto world = Voxel::MakeSampleWorld("Bench", options);
    world->Initialize();
    for (int cz = -2; cz <= 2; ++cz)
        for (int cy = -2; cy <= 4; ++cy)
            for (int cx = -2; cx <= 2; ++cx) world->GetChunk({cx * 16.0 + 8.0, cy * 16.0 + 8.0, cz * 16.0 + 8.0}, true);
    const float ground = world->GetTerrainHeight({0.5, 0.0, 0.5});
    // Adds half the capsule height and a gap of 0.01, so the body does not start inside the
    // ground.
    const glm::vec3 start{0.5f, ground + 0.9f + 0.01f, 0.5f};

    Engine::Runtime runtime;
    std::unique_ptr<Voxel::VoxelPhysicsAdapter> adapter;
    BenchInput* input = nullptr;
    Engine::Rigidbody* body = nullptr;
    Brickvale::PlayerManager* player = nullptr;
    runtime.Scenes().Register("Bench", [&](Engine::Scene& scene) {
        // Built here because it needs the physics world of the scene being loaded, and before the
        // collider takes its pointer.
        adapter = std::make_unique<Voxel::VoxelPhysicsAdapter>(*world, Engine::PhysicsWorld::Of(scene));
        scene.CreateObject("VoxelWorld").AddComponent<Engine::VoxelCollider>().SetSource(adapter.get());
        scene.CreateObject("Gravity").AddComponent<Brickvale::GravitySource>();
        input = &scene.CreateObject("Input").AddComponent<BenchInput>();
        input->SetInputEnabled(true);
        Engine::GameObject& camera = scene.CreateObject("Camera");
        Engine::GameObject& object = scene.CreateObject("Player");
        object.GetTransform().SetPosition(start);
        body = &object.AddComponent<Engine::Rigidbody>();
        auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule.Radius = 0.4f;
        capsule.Height = 1.8f;
        player = &object.AddComponent<Brickvale::PlayerManager>();
        player->_inputController = input;
        player->_camera = &camera;
    });
    runtime.Scenes().LoadImmediately("Bench");
    runtime.Frame(0.02f);
    input->MoveInputAxis = {0.3f, 1.0f};
    player->ReadInput();
    player->UpdateAxis();
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Of(runtime.ActiveScene());
    const float dt = runtime.GetTime().FixedDeltaTime;
    int steps = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        player->FixedUpdate();
        physics.Simulate(dt);
        physics.DeliverContacts();
        contacts += physics.ContactsOf(*body).size();
        if (++steps == 150) {
            steps = 0;
            body->GetTransform().SetPosition(start);
            body->SetVelocity(glm::vec3(0.0f));
        }
    }
    state.counters["contacts_per_step"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
    // Locals are destroyed in reverse order, so the adapter would go before the runtime. Unloading
    // now removes the collider that reads from it while it still exists.
    runtime.Scenes().UnloadAll();
}
BENCHMARK(BM_PhysicsStepOnVoxelWorld);

}  // namespace
