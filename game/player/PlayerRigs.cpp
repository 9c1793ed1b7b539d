/*
 * Builds the player's camera rigs as scene objects and stores pointers to them in the player. The
 * first-person head, the mini-map and the building rig are children of the body and move with it,
 * while the orbit rig stands alone and follows through its component. The head is the only rig
 * left active, and the real camera hangs under it. The scene creates the objects; the player only
 * points to them.
 */
#include "game/player/PlayerRigs.h"

#include "game/input/InputControllerBase.h"
#include "game/input/InputProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Markers.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
constexpr float EyeHeight = 0.7f;  // above the body's pivot (its centre)

Engine::GameObject& Child(Engine::Scene& scene, const char* name, Engine::GameObject& parent, glm::vec3 local) {
    Engine::GameObject& object = scene.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(local);
    return object;
}

}  // namespace

void AddPlayerRigs(Engine::Scene& scene, PlayerManager& player, InputControllerBase* input) {
    Engine::GameObject& body = player.GetGameObject();

    Engine::GameObject& head = Child(scene, "VirtualCameraFirstPerson", body, {0.0f, EyeHeight, 0.0f});
    // Has no parent, so the body's turning does not drag the orbit along; Follow is its link to
    // the body.
    Engine::GameObject& orbit = scene.CreateObject("VirtualCameraThirdPerson");
    OrbitCameraRig& orbitRig = orbit.AddComponent<OrbitCameraRig>();
    orbitRig.Follow = &body;
    orbitRig.InputProvider = input;
    auto& provider = orbit.AddComponent<InputProvider>();
    provider.input = input;
    orbitRig.AxisProvider = &provider;
    orbit.SetActive(false);
    Engine::GameObject& miniMap = Child(scene, "VirtualCameraMiniMap", body, {0.0f, 80.0f, 0.0f});
    // Turned 90 degrees to look straight down on the body from 80 units above.
    miniMap.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    miniMap.SetActive(false);
    Engine::GameObject& building = Child(scene, "VirtualCameraForBuilding", body, {0.0f, 10.0f, -10.0f});
    // From 10 up and 10 back, a 40 degree tilt falls about 8.4 units on the way to the body, so
    // the view passes some 1.6 units above its pivot.
    building.GetTransform().SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
    building.SetActive(false);

    Engine::GameObject& camera = Child(scene, "Main Camera", head, {0.0f, 0.0f, 0.0f});
    camera.Tag = "MainCamera";
    camera.AddComponent<Engine::Camera>();

    Engine::GameObject& impact = scene.CreateObject("EffectImpact");
    impact.AddComponent<Engine::ParticleEffect>();
    impact.SetActive(false);

    player._camera = &camera;
    // The first-person head is also the current rig, matching the other rigs being switched off.
    player._virtualCamera = &head;
    player._virtualCameraFirstPerson = &head;
    player._virtualCameraThirdPerson = &orbit;
    player._virtualCameraMiniMap = &miniMap;
    player._virtualCameraForBuilding = &building;
    player._effectImpact = &impact;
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
