/*
 * Moves the one real camera between rigs for first person, third person and the minimap, and keeps
 * look, models, fog and near clip in step. ActivateRig makes the camera a child of the chosen rig,
 * and the caller then switches the old rig off. ModeCamera holds the player's view while
 * _virtualCamera points to its rig; the minimap borrows the camera without becoming either.
 * Opening the map forces first person, and closing it restores the mode saved beforehand.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/input/InputControllerBase.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/MovementMath.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStack.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Null when there is no camera object or it carries no Camera component, so callers test the
// result.
Engine::Camera* PlayerManager::RealCamera() const { return _camera ? _camera->GetComponent<Engine::Camera>() : nullptr; }

OrbitCameraRig* PlayerManager::OrbitRig() const {
    return _virtualCameraThirdPerson ? _virtualCameraThirdPerson->GetComponent<OrbitCameraRig>() : nullptr;
}

// A zero local position and identity rotation make the camera take the rig's exact pose. The
// previous rig is not touched here: callers switch it off afterwards, once the camera is no longer
// its child. A null rig leaves the camera where it is.
void PlayerManager::ActivateRig(Engine::GameObject* rig) {
    if (!rig) return;
    rig->SetActive(true);
    if (_camera) {
        _camera->SetParent(rig, false);
        _camera->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        _camera->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void PlayerManager::ChangeModeCamera() {
    // Read before anything turns, so both directions of the switch keep the heading the player
    // had.
    const glm::vec3 forward = GetTransform().Forward();
    if (ModeCamera == Brickvale::ModeCamera::ThirdPerson) {
        if (_animatorHandler) _animatorHandler->SetHashName(Brickvale::ModeCamera::ThirdPerson);
        _virtualCamera = _virtualCameraFirstPerson;
        ActivateRig(_virtualCameraFirstPerson);
        SetActive(_virtualCameraThirdPerson, false);
        ModeCamera = Brickvale::ModeCamera::FirstPerson;
        StartRoutine(ShowFirstPersonModelAfter(0.3f));
        const glm::vec3 p = GetTransform().Position();
        // Flattening the heading makes the new view level. A forward of (0, -0.6, 0.8) becomes (0,
        // 0, 1), so the look target lies one unit ahead at the player's own height.
        _mouseLook.LookTarget(p + MovementMath::SafeNormalize(glm::vec3(forward.x, 0.0f, forward.z)), p);
        _canHit = true;
        if (_animatorHandler) _animatorHandler->PlayTargetAnimation(Brickvale::ModeCamera::FirstPerson);
    } else if (ModeCamera == Brickvale::ModeCamera::FirstPerson) {
        if (_animatorHandler) _animatorHandler->SetHashName(Brickvale::ModeCamera::FirstPerson);
        if (OrbitCameraRig* orbit = OrbitRig()) {
            orbit->VerticalAxisValue = 0.5f;
            // The angle is measured from +Z towards +X: forward (0, 0, 1) gives 0 and (1, 0, 0)
            // gives 90, while (-1, 0, 0) gives -90, which wraps to 270.
            orbit->HorizontalAxisValue = MovementMath::WrapDegrees360(glm::degrees(std::atan2(forward.x, forward.z)));
            // Placed once both axes are set and before the camera joins the rig, so the view
            // starts from the new orbit position.
            orbit->Place();
        }
        _virtualCamera = _virtualCameraThirdPerson;
        ActivateRig(_virtualCameraThirdPerson);
        SetActive(_virtualCameraFirstPerson, false);
        ModeCamera = Brickvale::ModeCamera::ThirdPerson;
        SetActive(_modelFirstPerson, false);
        SetActive(_modelThirdPerson, true);
        const float yaw = GetTransform().EulerAngles().y;
        // Keeps only the yaw: a body pitched 20 degrees and facing 90 ends upright, still facing
        // 90.
        GetTransform().SetRotation(Engine::QuatFromEulerDegrees({0.0f, yaw, 0.0f}));
        _canHit = true;
        if (_animatorHandler) _animatorHandler->PlayTargetAnimation(Brickvale::ModeCamera::ThirdPerson);
    }
}

// Until the wait ends the models stay as they were, while the camera has already moved to the
// first-person rig.
Engine::Routine PlayerManager::ShowFirstPersonModelAfter(float seconds) {
    co_await Engine::Wait(seconds);
    // A switch back to third person in the meantime wins.
    if (ModeCamera != Brickvale::ModeCamera::FirstPerson) co_return;
    SetActive(_modelFirstPerson, true);
    SetActive(_modelThirdPerson, false);
}

void PlayerManager::SetMiniMapFog(float distance) {
    if (Voxel::VoxelWorld* world = World()) world->Fog().SetDistance(distance);
}

void PlayerManager::ShowCloudsOverMap(bool shown) {
    // The map looks down at the ground: no cloud between.
    if (auto* renderer = GetRuntime().Services().Get<Engine::Renderer>()) renderer->ShowClouds(shown);
}

void PlayerManager::ToggleMiniMap(bool isOpen) {
    if (isOpen) {
        _isInMinimap = true;
        // Saved before the switch below, which overwrites ModeCamera. Opening again without
        // closing would save first person instead of the player's own mode.
        _modeBeforeMiniMap = ModeCamera;
        if (ModeCamera == Brickvale::ModeCamera::ThirdPerson) ChangeModeCamera();
        SetMiniMapFog(800.0f);
        ShowCloudsOverMap(false);
        ActivateRig(_virtualCameraMiniMap);
        // Without a map rig the camera has not moved, so its present rig must stay on.
        if (_virtualCameraMiniMap) SetActive(_virtualCamera, false);
        if (_uiManager && _miniMap) _uiManager->PushUIToStack(_miniMap->ID());
        return;
    }
    // The camera first returns to the rig of the current mode; only then does OnMiniMapClosed
    // change the mode. After opening from third person, that means first person's rig and then a
    // switch to third.
    LeaveMiniMapView();
    if (_uiManager && _miniMap) _uiManager->GoBack();
    OnMiniMapClosed();
}

void PlayerManager::LeaveMiniMapView() {
    _isInMinimap = false;
    SetMiniMapFog(150.0f);
    ShowCloudsOverMap(true);
    _virtualCamera = ModeCamera == Brickvale::ModeCamera::ThirdPerson ? _virtualCameraThirdPerson : _virtualCameraFirstPerson;
    ActivateRig(_virtualCamera);
    // The rig just activated must not be switched off again if both pointers name the same object.
    if (_virtualCamera != _virtualCameraMiniMap) SetActive(_virtualCameraMiniMap, false);
}

void PlayerManager::OnMiniMapClosed() {
    // ChangeModeCamera toggles between two modes, so a single call gets back to the saved one.
    if (ModeCamera != _modeBeforeMiniMap) ChangeModeCamera();
}

void PlayerManager::RotateCameraView() {
    InputControllerBase* input = _inputController;
    // _lookReady is set by UpdateLook, which has to run with a rig present before any turning
    // happens.
    if (!_lookReady || !input || !input->enabled() || !input->Focused || !_virtualCamera) return;
    if (ModeCamera == Brickvale::ModeCamera::FirstPerson) {
        _mouseLook.LookRotationFirstPerson(GetTransform(), _virtualCamera->GetTransform());
    } else {
        _mouseLook.LookRotationThirdPerson(GetTransform(), _virtualCamera->GetTransform());
    }
}

void PlayerManager::UpdateLook() {
    if (!_camera) return;
    // Rebinds the look to the current rig and hands back the input it already had.
    _mouseLook.Init(&GetTransform(), _virtualCamera ? &_virtualCamera->GetTransform() : nullptr, _mouseLook.Input());
    _lookReady = _virtualCamera != nullptr;
}

void PlayerManager::CharacterChangedXZPosition(const glm::dvec3& newPosition) {
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    const glm::dvec3 p = world->ToWorld(newPosition);
    float h = world->GetTerrainHeight(p);
    // Above the terrain a roof can still cover the player, so the topmost height decides. At y 70
    // over terrain at 64 with a top at 80, the player counts as underground.
    if (p.y >= h) h = world->GetTopMostHeight(p, 128.0f);
    IsUnderground = p.y < h;
    Engine::Camera* camera = RealCamera();
    if (!camera) return;
    if (IsUnderground) {
        // The threshold sits just above 0.08 so the lowered value is never saved as the user's
        // own. A clip of 0.3 is stored once and set to 0.08; later calls skip this, and coming out
        // restores 0.3.
        if (camera->NearClip > 0.081f) {
            _lastUserCameraNearClipPlane = camera->NearClip;
            camera->NearClip = 0.08f;
        }
    } else if (camera->NearClip < _lastUserCameraNearClipPlane) {
        camera->NearClip = _lastUserCameraNearClipPlane;
    }
}

void PlayerManager::GoHomeUIManager() {
    SetActive(ModeCamera == Brickvale::ModeCamera::ThirdPerson ? _modelThirdPerson : _modelFirstPerson, true);
    SetCurrentAction(Brickvale::CurrentAction::Build);
    _previewBuilding = false;
    // Brings the camera back to the player's rig before the building rig is switched off.
    ActivateRig(_virtualCamera);
    if (_virtualCamera != _virtualCameraForBuilding) SetActive(_virtualCameraForBuilding, false);
    ModelPreviewCancel();
}

}  // namespace Brickvale
