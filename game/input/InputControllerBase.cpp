/*
 * Implements the frame steps, aiming and screen opening shared by the input schemes. Init prepares
 * the scheme and finds the environment and camera; EngineUpdate and EngineLateUpdate then call the
 * scheme's own steps, but only if its Initialize succeeded. A scheme sets ScreenPosition before it
 * asks for a camera ray or a target voxel, since both are computed from that point.
 */
#include "game/input/InputControllerBase.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "game/input/BodyCollider.h"
#include "game/screens/UIManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

void InputControllerBase::Init() {
    _buttons.assign(NamedButtonCount, NamedButtonState{});
    // Initialize runs before the environment and camera are looked up, so on the first Init an
    // override cannot rely on _env or _camera.
    Initialized = Initialize();
    SetInputEnabled(true);
    // Makes the first EngineUpdate after Init skip the scheme's step.
    _ignoreThisFrame = true;
    _env = GetScene().FindObjectOfType<Voxel::VoxelEnvironment>(true);
    _camera = Engine::Camera::Main(GetScene());
}

Engine::Ray InputControllerBase::GetCameraRay() const {
    if (!_camera) throw std::runtime_error("No camera to aim the input's ray through");
    // The camera measures window pixels from the top left.
    const float height = static_cast<float>(GetRuntime().Screen().Height);
    // Flips y from a bottom-left to a top-left origin: with a window 1080 high, a y of 200 becomes
    // 880.
    return _camera->ScreenPointToRay({ScreenPosition.x, height - ScreenPosition.y});
}

// Empty defaults, so a scheme without these controls can ignore the calls.
void InputControllerBase::HandleFly(bool /*isFlying*/) {}
void InputControllerBase::SetProgressBuilding(int /*amount*/, int /*total*/) {}
void InputControllerBase::DeactiveProgressBuilding() {}

bool InputControllerBase::GetButton(int /*code*/) const {
    return false;
}
bool InputControllerBase::GetButtonDown(int /*code*/) const {
    return false;
}
bool InputControllerBase::GetButtonUp(int /*code*/) const {
    return false;
}
bool InputControllerBase::GetButtonClick(int /*code*/) const {
    return false;
}

// Both references are checked before anything is pushed, and what completes the message, as in
// "The input controller has no building shop".
void InputControllerBase::PushScreen(const UIStack* screen, const char* what) {
    if (!_uiManager) throw std::runtime_error("The input controller has no screen stack");
    if (!screen) throw std::runtime_error(std::string("The input controller has no ") + what);
    _uiManager->PushUIToStack(screen->ID());
}

void InputControllerBase::ToggleInventory() {
    PushScreen(_inventoryManager, "inventory screen");
}
void InputControllerBase::ToggleBuildingShop() {
    PushScreen(_buildingShop, "building shop");
}
void InputControllerBase::OpenSettings() {
    PushScreen(_settingPanel, "settings panel");
}

void InputControllerBase::EngineUpdate() {
    if (!Initialized) return;
    // Only these three values are zeroed, so that no old motion lingers. The scheme's step still
    // runs below, so an override has to consult enabled() itself where that matters.
    if (!enabled()) {
        MoveInputAxis = glm::vec2(0.0f);
        CurrentRotateDeltaInput = glm::vec2(0.0f);
        MouseScrollWheel = 0.0f;
    }
    if (_ignoreThisFrame) {
        _ignoreThisFrame = false;
        return;
    }
    try {
        // Exceptions such as a missing camera or an unset screen end up in the handler below when
        // the scheme raises them from its step.
        UpdateInputState();
    } catch (const std::exception& e) {
        // The step stops for this frame; the next frame tries again.
        Engine::Log::error("Input step failed: {}", e.what());
    }
}

void InputControllerBase::EngineLateUpdate() {
    // Does not look at _ignoreThisFrame, so the late step runs even in a frame whose main step was
    // skipped.
    if (Initialized) LatedUpdateInputState();
}

void InputControllerBase::OnDisable() {
    // The controller may not have been created yet, hence the check.
    if (_inputController) _inputController->Disable();
}

void InputControllerBase::UpdateTargetVoxel() {
    // The ray comes first, so a missing camera throws even when there is no environment.
    const Engine::Ray ray = GetCameraRay();
    // Returning here leaves the previous target fields as they were.
    if (!_env || !_env->initialized()) return;
    Voxel::VoxelWorld& world = _env->World();
    // The voxel world works relative to its pivot on x and z.
    const Voxel::Ray worldRay{world.ToWorld(glm::dvec3(ray.Origin)), ray.Direction};
    // The ray starts inside the player's own body, which must not block it.
    const bool hit = world.RayCast(worldRay, TargetVoxelHitInfo, static_cast<float>(_rangeTargetHit), 0,
                                   BodyColliderOf(Character()), TargetHitLayerMask);
    // A hit alone is not enough: a hit with voxelIndex -1 gives false, one with index 0 gives
    // true.
    TargetOnBlock = hit && TargetVoxelHitInfo.voxelIndex >= 0;
    world.VoxelHighlight(TargetVoxelHitInfo, glm::vec4(1.0f), 10.0f);
}

bool InputControllerBase::IsPointerOverUI(int pointerId) {
    const Engine::InputDevices* devices = Engine::InputDevices::Current();
    // Without input devices the pointer counts as being off the interface.
    return devices && devices->IsPointerOverUI(pointerId);
}

}  // namespace Brickvale
