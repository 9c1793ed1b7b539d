#pragma once
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CellShapeGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VoxelCollider.h"
#include "game/player/GravitySource.h"
#include "game/player/MovementInput.h"
#include "game/player/PlayerManager.h"

namespace Brickvale::Testing {

// Input as a controller would leave it, with a count of fly-button calls.
struct TestMovementInput : MovementInput {
    bool Enabled = true;
    int HandleFlyCalls = 0;
    bool LastFlying = false;
    bool IsEnabled() const override { return Enabled; }
    void HandleFly(bool flying) override {
        ++HandleFlyCalls;
        LastFlying = flying;
    }
};

struct PlayerWorldOptions {
    bool WithGravity = true;
    glm::vec3 Spawn{0.5f, 1.0f, 0.5f};  // the body's centre
};

// A real scene stepped frame by frame at the fixed step: a voxel world made
// of a cell grid, a gravity source, and the player body (capsule of radius
// 0.4 and height 1.8 around its pivot, so the feet are 0.9 below it) with its
// movement.
class PlayerTestWorld {
public:
    using Builder = std::function<void(Engine::CellShapeGrid&, Engine::Scene&)>;

    explicit PlayerTestWorld(Builder build = {}, PlayerWorldOptions options = {}) {
        _runtime = std::make_unique<Engine::Runtime>();
        _runtime->Scenes().Register("MovementTest", [this, build, options](Engine::Scene& scene) {
            Engine::GameObject& world = scene.CreateObject("VoxelWorld");
            world.AddComponent<Engine::VoxelCollider>().SetSource(&Grid);
            if (build) build(Grid, scene);
            if (options.WithGravity) scene.CreateObject("Gravity").AddComponent<GravitySource>();

            Engine::GameObject& camera = scene.CreateObject("Camera");
            Engine::GameObject& player = scene.CreateObject("Player");
            player.GetTransform().SetPosition(options.Spawn);
            Body = &player.AddComponent<Engine::Rigidbody>();
            auto& capsule = player.AddComponent<Engine::CapsuleCollider>();
            capsule.Radius = 0.4f;
            capsule.Height = 1.8f;
            capsule.Center = {0.0f, 0.0f, 0.0f};
            Player = &player.AddComponent<PlayerManager>();
            Player->_inputController = &Input;
            Player->_camera = &camera;
            Player->_virtualCameraFirstPerson = &camera;
            Camera = &camera;
        });
        _runtime->Scenes().LoadImmediately("MovementTest");
    }

    // One frame of exactly one fixed step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) _runtime->Frame(_runtime->GetTime().FixedDeltaTime);
    }
    // Steps until the condition holds; false if it never did.
    bool StepUntil(const std::function<bool()>& condition, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    glm::vec3 Position() const { return Body->Position(); }
    Engine::Scene& Scene() { return _runtime->ActiveScene(); }
    Engine::PhysicsWorld& Physics() { return Engine::PhysicsWorld::Of(Scene()); }
    float FixedDt() const { return _runtime->GetTime().FixedDeltaTime; }

    Engine::CellShapeGrid Grid;
    TestMovementInput Input;
    Engine::Rigidbody* Body = nullptr;
    PlayerManager* Player = nullptr;
    Engine::GameObject* Camera = nullptr;

private:
    std::unique_ptr<Engine::Runtime> _runtime;
};

// A flat floor whose top is at y = 0, from -size to size on x and z.
inline void FlatFloor(Engine::CellShapeGrid& grid, int size = 12) { grid.FillBox({-size, -1, -size}, {size, -1, size}); }

}  // namespace Brickvale::Testing
