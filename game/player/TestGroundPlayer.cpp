#include "game/player/TestGroundPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/input/KeyboardMouseController.h"
#include "game/player/GravitySource.h"
#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {

// The keyboard scheme without aiming: a test ground has no block actions,
// so there is nothing to cast the pointer's ray at.
class TestGroundKeyboard : public KeyboardMouseController {
public:
    void UpdateInputState() override {
        anyAxisButtonPressed = MoveInputAxis.x != 0.0f || MoveInputAxis.y != 0.0f;
    }
};

// The world engine switches on only its own input controllers; this one is
// switched on when the world is ready, once.
class TestGroundInputSwitch : public Engine::Component {
public:
    InputControllerBase* Controller = nullptr;
    void Update() override {
        auto* environment = Voxel::VoxelEnvironment::Instance();
        if (!Controller || Controller->Initialized || (environment && !environment->initialized())) return;
        Controller->Init();
    }
};

}  // namespace

void AddTestGroundPlayer(Engine::Scene& scene) {
    scene.CreateObject("Gravity").AddComponent<GravitySource>();

    glm::vec3 spawn{0.5f, 80.0f, 0.5f};
    if (Engine::GameObject* anchor = scene.Find("World Anchor")) spawn = anchor->GetTransform().Position();

    Engine::GameObject& player = scene.CreateObject("Player");
    player.GetTransform().SetPosition(spawn);
    player.AddComponent<Engine::Rigidbody>();
    auto& capsule = player.AddComponent<Engine::CapsuleCollider>();
    capsule.Radius = 0.4f;
    capsule.Height = 1.8f;
    auto& movement = player.AddComponent<PlayerManager>();
    // A few units per second up and down at the fixed step of 0.02 s.
    movement._flySpeed = 250.0f;
    // The test ground is the spot above the anchor, not a random flat start.
    movement.StartOnFlat = false;

    Engine::GameObject& view = scene.CreateObject("Player Camera", &player);
    view.GetTransform().SetLocalPosition({0.0f, 0.7f, 0.0f});  // eyes 1.6 above the feet
    view.AddComponent<Engine::Camera>();
    movement._camera = &view;
    movement._virtualCameraFirstPerson = &view;

    Engine::GameObject& input = scene.CreateObject("Player Input");
    auto& keyboard = input.AddComponent<TestGroundKeyboard>();
    input.AddComponent<TestGroundInputSwitch>().Controller = &keyboard;
    movement._inputController = &keyboard;

    // The world streams round the body.
    if (auto* environment = scene.FindObjectOfType<Voxel::VoxelEnvironment>(true)) {
        environment->characterController = &movement;
    }
}

}  // namespace Brickvale
