#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/input/InputControllerBase.h"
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

void PlayerManager::SetCurrentAction(Brickvale::CurrentAction value) {
    const bool firstPerson = ModeCamera == Brickvale::ModeCamera::FirstPerson;
    Engine::GameObject* pickaxe = firstPerson ? _pickaxeFirstPerson : _pickaxeThirdPerson;
    Engine::GameObject* block = firstPerson ? _blockFirstPerson : _blockThirdPerson;
    if (value == Brickvale::CurrentAction::Hit) {
        if (_inputController && Mobile(GetRuntime())) _inputController->HandleMode(2);
        _canHit = true;
        SetActive(pickaxe, true);
        SetActive(block, false);
        if (_toolBar) _toolBar->DeactivateAllSlots();
    } else {
        SetActive(pickaxe, false);
        if (_toolBar) _toolBar->SetCurrentSlotActive(value == Brickvale::CurrentAction::Block);
        if (_inputController && Mobile(GetRuntime())) _inputController->HandleMode(1);
        SetActive(block, _toolBar && _toolBar->CurrentHandItem().hasItem);
    }
    _currentAction = value;
}

Engine::Ray PlayerManager::GetCameraRay() const {
    Engine::Camera* camera = RealCamera();
    if (!camera) return {};
    const glm::vec2 p = _inputController ? _inputController->ScreenPosition : glm::vec2(0.0f);
    // The input counts from the bottom left, the camera from the top left.
    const float height = static_cast<float>(GetRuntime().Screen().Height);
    return camera->ScreenPointToRay({p.x, height - p.y});
}

float PlayerManager::CameraToBodyDistance() const {
    if (!_camera) return 0.0f;
    return glm::length(_camera->GetTransform().Position() - GetTransform().Position());
}

Voxel::Ray PlayerManager::ToVoxelRay(const Engine::Ray& ray, float forwardOffset) const {
    const glm::vec3 origin = ray.Origin + ray.Direction * forwardOffset;
    Voxel::VoxelWorld* world = World();
    const glm::dvec3 o(origin);
    return {world ? world->ToWorld(o) : o, ray.Direction};
}

Voxel::ColliderId PlayerManager::OwnColliderId() const {
    return Voxel::VoxelPhysicsAdapter::IdOf(GetComponent<Engine::Collider>());
}

Engine::LayerMask PlayerManager::VoxelLayerMask() const {
    return Env() ? Engine::LayerBit(Env()->voxelLayer) : Engine::AllLayers;
}

void PlayerManager::UpdateImpl() {
    Voxel::VoxelWorld* world = World();
    InputControllerBase* input = _inputController;
    if (!world || !world->Initialized() || !input) return;
    InputControllerBase& in = *input;
    _currentPosition = (_pivot ? *_pivot : GetGameObject()).GetTransform().Position();
    if (in.ModeSelect) _modeSelect = !_modeSelect;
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
                _teleportPosition = glm::vec3(world->ToScene(far.point + glm::dvec3(0.0, 1.0, 0.0)));
                EventOnTeleportTarget.Invoke(_teleportPosition);
            }
        }
        if (hit.OnVoxel() && hit.type && hit.type->ForAutoBuilding) SetCurrentAction(Brickvale::CurrentAction::Build);
        if (_modeSelect) {
            _rayForHit = GetCameraRay();
            _rayForHit.Origin += _rayForHit.Direction * CameraToBodyDistance();
            // The model tool's selection highlight comes with the model tools.
        } else {
            switch (_currentAction) {
                case Brickvale::CurrentAction::Block:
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
        if (_animatorHandler) _animatorHandler->Hit();
        _canHit = false;
    }
    if (in.SaveGame) world->SaveGame();
    // The box corners and the model save go to the model tools, which come with the construction.
    UpdateAxis();
}

void PlayerManager::UpdateSimple() {
    UpdateCharacter();
    InputControllerBase* input = _inputController;
    if (!input) return;
    if (input->ActionTesting) {
        if (DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr)
            data->MissionData.PreviousDate = std::chrono::system_clock::now() - std::chrono::hours(48);
    }
    // Loading a model (ActionLoadModel) belongs to the model tools, which come with the construction.
    if (input->ActionPreviewModel) _previewBuilding = true;
}

}  // namespace Brickvale
