#include "game/player/PlayerRigs.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Markers.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
constexpr float EyeHeight = 0.7f;  // above the body's pivot (its centre)
constexpr float SwingLength = 0.45f;

// Idle and a swing; the swing's events decide when the hit lands and when
// the next swing may start, so its length is the cool-down.
std::shared_ptr<const Engine::AnimatorController> SwingController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto idle = std::make_shared<Engine::AnimationClip>();
        idle->name = "Idle";
        idle->length = 1.0f;
        idle->tracks.push_back({"Pickaxe", false, true, false, {{0.0f, {}, {0, 0, 0}, {1, 1, 1}}}});

        auto swing = std::make_shared<Engine::AnimationClip>();
        swing->name = "Hit";
        swing->length = SwingLength;
        swing->loop = false;
        swing->tracks.push_back({"Pickaxe", false, true, false,
                                 {{0.0f, {}, {0, 0, 0}, {1, 1, 1}},
                                  {0.2f, {}, {70, 0, 0}, {1, 1, 1}},
                                  {SwingLength, {}, {0, 0, 0}, {1, 1, 1}}}});
        swing->events = {{0.2f, "Hit"}, {0.42f, "ResetHit"}};

        auto c = std::make_shared<Engine::AnimatorController>();
        c->parameters = {{"Speed", Engine::ParameterType::Float},
                         {"IsSwim", Engine::ParameterType::Bool},
                         {"Jump", Engine::ParameterType::Trigger},
                         {"Hit", Engine::ParameterType::Trigger}};
        Engine::AnimatorLayer layer;
        layer.defaultState = "Idle";
        Engine::AnimatorState idleState{"Idle", idle, 1.0f, false, {}};
        idleState.transitions.push_back({"Hit", {{"Hit", Engine::ConditionMode::If, 0.0f}}, false, 1.0f, 0.0f});
        Engine::AnimatorState hitState{"Hit", swing, 1.0f, false, {}};
        hitState.transitions.push_back({"Idle", {}, true, 1.0f, 0.05f});
        layer.states = {idleState, hitState};
        c->layers = {layer};
        return c;
    }();
    return controller;
}

Engine::GameObject& Child(Engine::Scene& scene, const char* name, Engine::GameObject& parent, glm::vec3 local) {
    Engine::GameObject& object = scene.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(local);
    return object;
}

// A visual rig: the held pickaxe and block under an animated root.
Engine::Animator& AddVisualRig(Engine::Scene& scene, Engine::GameObject& rig, Engine::GameObject*& pickaxe,
                               Engine::GameObject*& block) {
    pickaxe = &Child(scene, "Pickaxe", rig, {0.35f, -0.3f, 0.6f});
    pickaxe->SetActive(false);
    block = &Child(scene, "Block", rig, {0.35f, -0.3f, 0.6f});
    Engine::Animator& animator = rig.AddComponent<Engine::Animator>();
    animator.SetController(SwingController());
    rig.AddComponent<AnimationEvent>();  // the clip events reach the player through the handler
    return animator;
}
}  // namespace

void AddPlayerRigs(Engine::Scene& scene, PlayerManager& player, InputControllerBase* input) {
    Engine::GameObject& body = player.GetGameObject();

    Engine::GameObject& head = Child(scene, "VirtualCameraFirstPerson", body, {0.0f, EyeHeight, 0.0f});
    Engine::GameObject& orbit = scene.CreateObject("VirtualCameraThirdPerson");
    OrbitCameraRig& orbitRig = orbit.AddComponent<OrbitCameraRig>();
    orbitRig.Follow = &body;
    orbitRig.InputProvider = input;
    orbit.SetActive(false);
    Engine::GameObject& miniMap = Child(scene, "VirtualCameraMiniMap", body, {0.0f, 80.0f, 0.0f});
    miniMap.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    miniMap.SetActive(false);
    Engine::GameObject& building = Child(scene, "VirtualCameraForBuilding", body, {0.0f, 10.0f, -10.0f});
    building.GetTransform().SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
    building.SetActive(false);

    Engine::GameObject& camera = Child(scene, "Main Camera", head, {0.0f, 0.0f, 0.0f});
    camera.Tag = "MainCamera";
    camera.AddComponent<Engine::Camera>();

    // The first-person rig hangs under the head so it tilts with the pitch.
    AnimatorHandler& handler = body.AddComponent<AnimatorHandler>();
    handler._playerManager = &player;
    Engine::GameObject& firstPerson = Child(scene, "ModelFirstPerson", head, {0.0f, 0.0f, 0.0f});
    handler._animatorFirstPerson = &AddVisualRig(scene, firstPerson, player._pickaxeFirstPerson, player._blockFirstPerson);
    Engine::GameObject& thirdPerson = Child(scene, "ModelThirdPerson", body, {0.0f, 0.0f, 0.0f});
    handler._animatorThirdPerson = &AddVisualRig(scene, thirdPerson, player._pickaxeThirdPerson, player._blockThirdPerson);
    player._animatorHandler = &handler;
    thirdPerson.SetActive(false);

    Engine::GameObject& impact = scene.CreateObject("EffectImpact");
    impact.AddComponent<Engine::ParticleEffect>();
    impact.SetActive(false);

    player._camera = &camera;
    player._virtualCamera = &head;
    player._virtualCameraFirstPerson = &head;
    player._virtualCameraThirdPerson = &orbit;
    player._virtualCameraMiniMap = &miniMap;
    player._virtualCameraForBuilding = &building;
    player._modelFirstPerson = &firstPerson;
    player._modelThirdPerson = &thirdPerson;
    player._effectImpact = &impact;
    player._mouseLook._model = &firstPerson.GetTransform();
}

// The world's crosshair template: a marker one unit in front of the camera.
Engine::GameObject& AddCrosshairTemplate(Engine::Scene& scene, Voxel::VoxelEnvironment& environment) {
    Engine::GameObject& crosshair = scene.CreateObject("Crosshair Template");
    crosshair.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    crosshair.AddComponent<Engine::CrosshairMarker>();
    crosshair.SetActive(false);
    environment.crosshairPrefab = &crosshair;
    return crosshair;
}

}  // namespace Brickvale
