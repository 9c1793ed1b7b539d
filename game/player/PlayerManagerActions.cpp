/*
 * Turns player input into actions in the voxel world: aiming, building, swinging, selecting cells,
 * saving and picking teleport targets. UpdateImpl takes a tap, casts a ray from the camera through
 * the pointer and lets the current action decide what the tap does. The aim is kept in _rayForHit,
 * which has to be set before DoBuild runs because DoBuild reads it from there. Swings are gated by
 * _canHit, which drops when one starts and is raised again by choosing Hit or changing the camera
 * mode.
 */
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/input/InputControllerBase.h"
#include "game/building/ToolModel.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/physics/VoxelPhysicsAdapter.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

bool Mobile(Engine::Runtime& runtime) {
    const auto* launch = runtime.Services().Get<Engine::LaunchOptions>();
    return launch && launch->Touch;
}
}  // namespace

// The held pickaxe and block are picked by the camera mode at the time of the call; the pair
// belonging to the other mode keeps its state. The new action is stored last, after the tools and
// toolbar have been switched.
void PlayerManager::SetCurrentAction(Brickvale::CurrentAction value) {
    const bool firstPerson = ModeCamera == Brickvale::ModeCamera::FirstPerson;
    Engine::GameObject* pickaxe = firstPerson ? _pickaxeFirstPerson : _pickaxeThirdPerson;
    Engine::GameObject* block = firstPerson ? _blockFirstPerson : _blockThirdPerson;
    if (value == Brickvale::CurrentAction::Hit) {
        if (_inputController && Mobile(GetRuntime())) _inputController->HandleMode(2);
        // Rearms the swing, so one still pending from before the switch cannot block the first
        // hit.
        _canHit = true;
        SetActive(pickaxe, true);
        SetActive(block, false);
        if (_toolBar) _toolBar->DeactivateAllSlots();
    } else {
        SetActive(pickaxe, false);
        // Only Block marks the selected slot as active; Build and PreviewBuilding pass false here.
        if (_toolBar) _toolBar->SetCurrentSlotActive(value == Brickvale::CurrentAction::Block);
        if (_inputController && Mobile(GetRuntime())) _inputController->HandleMode(1);
        // The block in hand follows the selected slot itself and shows
        // nothing while it is empty, so it stays right when the slot changes.
        SetActive(block, _toolBar != nullptr);
    }
    _currentAction = value;
}

Engine::Ray PlayerManager::GetCameraRay() const {
    Engine::Camera* camera = RealCamera();
    if (!camera) return {};
    const glm::vec2 p = _inputController ? _inputController->ScreenPosition : glm::vec2(0.0f);
    // The input counts from the bottom left, the camera from the top left.
    const float height = static_cast<float>(GetRuntime().Screen().Height);
    // With a screen 1080 high, a pointer at y 100 from the bottom becomes 980 from the top.
    return camera->ScreenPointToRay({p.x, height - p.y});
}

// Used to push a ray's start forward past the gap between camera and body. Without a camera it is
// 0, which leaves the start where it was.
float PlayerManager::CameraToBodyDistance() const {
    if (!_camera) return 0.0f;
    return glm::length(_camera->GetTransform().Position() - GetTransform().Position());
}

// The offset is applied in scene space, before the origin is converted to world space; the
// direction is passed on unchanged. An origin of (0, 0, 0) looking along (0, 0, 1) with an offset
// of 4 starts at (0, 0, 4).
Voxel::Ray PlayerManager::ToVoxelRay(const Engine::Ray& ray, float forwardOffset) const {
    const glm::vec3 origin = ray.Origin + ray.Direction * forwardOffset;
    Voxel::VoxelWorld* world = World();
    const glm::dvec3 o(origin);
    return {world ? world->ToWorld(o) : o, ray.Direction};
}

Voxel::ColliderId PlayerManager::OwnColliderId() const {
    return Voxel::VoxelPhysicsAdapter::IdOf(GetComponent<Engine::Collider>());
}

// Without a voxel environment there is no layer to narrow to, so the mask falls back to all
// layers.
Engine::LayerMask PlayerManager::VoxelLayerMask() const {
    return Env() ? Engine::LayerBit(Env()->voxelLayer) : Engine::AllLayers;
}

// The caller must have checked both the world and _toolModel, since they are used here without a
// test.
void PlayerManager::UseToolModelKeys(const InputControllerBase& in, int damageRadius) {
    Voxel::VoxelWorld* world = World();
    if (in.BoxFirst || in.BoxSecond || in.BoxThree) {
        // The corners are the cells of the voxels aimed at.
        Voxel::VoxelHitInfo hit;
        world->RayCast(ToVoxelRay(GetCameraRay(), 0.0f), hit, MaxDistance, damageRadius, 0, Engine::AllLayers);
        // A miss leaves the corners as they were. Several keys in one call put their corners on
        // the same cell.
        if (hit.OnVoxel()) {
            const glm::dvec3 cell(hit.voxelPosition);
            if (in.BoxFirst) _toolModel->SetFirstPosition(cell.x, cell.y, cell.z);
            if (in.BoxSecond) _toolModel->SetSecondPosition(cell.x, cell.y, cell.z);
            if (in.BoxThree) _toolModel->SetThreePosition(cell.x, cell.y, cell.z);
        }
    }
    // Comes after the corners, so one picked in this same call is already set when creation
    // starts.
    if (in.ActionToolSaveModel) _toolModel->StartCreate();
}

void PlayerManager::UpdateImpl() {
    Voxel::VoxelWorld* world = World();
    InputControllerBase* input = _inputController;
    // Everything below relies on this test and uses the world and the input without checking them
    // again.
    if (!world || !world->Initialized() || !input) return;
    InputControllerBase& in = *input;
    // The pivot gives the position when there is one, otherwise the player's own object does.
    _currentPosition = (_pivot ? *_pivot : GetGameObject()).GetTransform().Position();
    // The select mode belongs to the model tools; without them it would only swallow taps.
    if (in.ModeSelect && _toolModel) _modeSelect = !_modeSelect;
    CheckWaterStatus();
    if (IsInWater) CheckDistanceToSurfaceWater();
    ReadInput();

    const int damageRadius = world->Player().hitDamageRadius;
    if (in.DoTap() && in.Focused) {
        Voxel::VoxelHitInfo hit;
        world->RayCast(ToVoxelRay(GetCameraRay(), 0.0f), hit, MaxDistance, damageRadius, 0, Engine::AllLayers);
        if (_isInMinimap) {
            Voxel::VoxelHitInfo far;
            world->RayCast(ToVoxelRay(GetCameraRay(), 0.0f), far, 0.0f, 0, 0, Engine::AllLayers);
            if (far.hit) {
                // The target is lifted one unit in world space before conversion: a hit at (10,
                // 64, 5) gives (10, 65, 5), which is then turned into scene coordinates for the
                // listeners.
                _teleportPosition = glm::vec3(world->ToScene(far.point + glm::dvec3(0.0, 1.0, 0.0)));
                EventOnTeleportTarget.Invoke(_teleportPosition);
            }
            if (_toolModel && far.OnVoxel())
                _toolModel->InitHighlightToReplace(far.voxelPosition.x, far.voxelPosition.y, far.voxelPosition.z);
        }
        // Done before the switch below, so outside select mode the tap that lands on such a block
        // is already handled as Build.
        if (hit.OnVoxel() && hit.type && hit.type->ForAutoBuilding) SetCurrentAction(Brickvale::CurrentAction::Build);
        if (_modeSelect) {
            _rayForHit = GetCameraRay();
            // Starts the ray about level with the body instead of at the camera. With the camera 4
            // units behind, the origin moves 4 units along the ray, and the cast below therefore
            // adds no offset of its own.
            _rayForHit.Origin += _rayForHit.Direction * CameraToBodyDistance();
            Voxel::VoxelHitInfo marked;
            world->RayCast(ToVoxelRay(_rayForHit, 0.0f), marked, MaxDistance, damageRadius, 0, Engine::AllLayers);
            if (_toolModel && marked.OnVoxel())
                _toolModel->InitHighlightToReplace(marked.voxelPosition.x, marked.voxelPosition.y, marked.voxelPosition.z);
        } else {
            switch (_currentAction) {
                case Brickvale::CurrentAction::Block:
                    // Stored without the forward shift, because DoBuild adds the camera distance
                    // itself; shifting here too would count it twice.
                    _rayForHit = GetCameraRay();
                    if (_camera) DoBuild(_camera->GetTransform().Position(), _camera->GetTransform().Forward());
                    break;
                case Brickvale::CurrentAction::Build:
                    if (TapReachesHighlight(in.ScreenPosition)) {
                        DoTapHighlightBlock();
                    } else {
                        DoReplaceInAutoBuilding();
                    }
                    break;
                case Brickvale::CurrentAction::Hit:
                    if (!_canHit) return;
                    if (_animatorHandler) _animatorHandler->Hit();
                    _rayForHit = GetCameraRay();
                    // One swing at a time: further taps in this action do nothing until the flag
                    // is raised again.
                    _canHit = false;
                    break;
                case Brickvale::CurrentAction::PreviewBuilding:
                    ModelBuildPreviewUpdate(true);
                    SetActive(_handTouchAnimation, false);
                    break;
            }
        }
    }
    if (in.DoHold() && in.Focused) {
        if (!_canHit) return;
        // Each swing aims where the crosshair (or the pointer) is as it starts.
        _rayForHit = GetCameraRay();
        if (_animatorHandler) _animatorHandler->Hit();
        _canHit = false;
    }
    if (in.SaveGame) {
        // The world and what was paid for it are saved together.
        if (DataManager::HasInstance()) DataManager::Instance()->SaveAll();
        else world->SaveGame();
    }
    if (_toolModel) UseToolModelKeys(in, damageRadius);
    UpdateAxis();
}

// The character is updated even when there is no input controller; only the key actions below need
// one.
void PlayerManager::UpdateSimple() {
    UpdateCharacter();
    InputControllerBase* input = _inputController;
    if (!input) return;
    if (input->ActionTesting) {
        // Sets the stored date 48 hours back, so noon on the 10th becomes noon on the 8th and more
        // than a full day appears to have passed.
        if (DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr)
            data->MissionData.PreviousDate = std::chrono::system_clock::now() - std::chrono::hours(48);
    }
    if (input->ActionLoadModel && _toolModel) _toolModel->LoadModelFromMy();
    // Only raised here; GoHomeUIManager lowers it again.
    if (input->ActionPreviewModel) _previewBuilding = true;
}

}  // namespace Brickvale
