/*
 * Carries a building from ghost to recorded order. Entering the preview swaps camera, fog and
 * screens, a target cell becomes an origin, and the ghost and the overlap frame are drawn from it.
 * Placing works out the origin in the same way, checks it, charges, leaves the preview and records
 * the building. _modelBuildPreview is the shared switch: rotating, cancelling and placing do
 * nothing while it is off. Position and rotation stay in members between calls, so a turn can
 * redraw without a new target.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/building/AutoBuilding.h"
#include "game/building/BuildingChoice.h"
#include "game/building/PreviewGeometry.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "game/services/AppEventTracker.h"
#include "game/state/BuildingPurchase.h"
#include "game/state/BuildingVoxelModel.h"
#include "game/state/DataManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStack.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
constexpr int FinishGoldPerBit = 10;
constexpr int PlayerMoveSearchSteps = 99;

void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

DataManager* Data() { return DataManager::HasInstance() ? DataManager::Instance() : nullptr; }

glm::ivec3 SizeOf(const ModelDefinition& model) { return {model.SizeX, model.SizeY, model.SizeZ}; }
}  // namespace

// A model with 250 bits costs 250 * 10 = 2500 gold. With no building chosen the price is 0.
int PlayerManager::FinishAtOncePrice() const {
    const ModelDefinition* model = _buildingChoice ? _buildingChoice->GetModelDefinition() : nullptr;
    return model ? static_cast<int>(model->Bits.size()) * FinishGoldPerBit : 0;
}

// The ghost, the overlap test and the stored record take their origin from here, so a change moves
// all three together. The zero cell returned without a model looks like a real place, which is why
// the callers check for a model first.
glm::ivec3 PlayerManager::PreviewOrigin() const {
    const ModelDefinition* model = _buildingChoice ? _buildingChoice->GetModelDefinition() : nullptr;
    if (!model) return glm::ivec3(0);
    return PlacementOrigin(_modelBuildPreviewPosition, SizeOf(*model), model->OffsetY, _buildRotationDegrees);
}

void PlayerManager::SetConstructionFog(float distance) {
    if (Voxel::VoxelWorld* world = World()) world->Fog().SetDistance(distance);
}

// This is a toggle: the flag decides whether the call enters or leaves the preview, so a second
// call undoes the first. Callers test the flag before coming here.
void PlayerManager::ChangeModeCameraPreviewBuilding() {
    Voxel::VoxelWorld* world = World();
    if (!_modelBuildPreview) {
        if (_uiManager && _modelPreview) _uiManager->PushUIToStack(_modelPreview->ID());
        // A new preview starts unturned; otherwise the last building's rotation would carry over.
        _buildRotationDegrees = 0;
        if (_finishBuildingTextAmount) _finishBuildingTextAmount->SetText("完成建造\n" + std::to_string(FinishAtOncePrice()));
        SetActive(_modelFirstPerson, false);
        SetActive(_modelThirdPerson, false);
        // Has to be set before the update further down, which returns at once while the flag is
        // off.
        _modelBuildPreview = true;
        SetCurrentAction(Brickvale::CurrentAction::PreviewBuilding);

        Voxel::VoxelHitInfo hit;
        if (world) {
            const Engine::Ray ray = GetCameraRay();
            // The ray starts at the camera but goes against the up axis, to find the ground below
            // and not what the camera points at. A zero axis cannot be normalized, so plain world
            // down takes its place.
            const glm::vec3 down = glm::length(_upAxis) > 0.0f ? -glm::normalize(_upAxis) : glm::vec3(0.0f, -1.0f, 0.0f);
            world->RayCast(ToVoxelRay({ray.Origin, down}, 0.0f), hit, MaxDistance, world->Player().hitDamageRadius, 0,
                           Engine::AllLayers);
        }
        if (_virtualCameraForBuilding) {
            ActivateRig(_virtualCameraForBuilding);
            // Both members may name the same camera, and switching it off here would then undo the
            // activation just made.
            if (_virtualCamera != _virtualCameraForBuilding) SetActive(_virtualCamera, false);
        }
        if (_inputController && world) {
            Voxel::VoxelHitInfo& target = _inputController->TargetVoxelHitInfo;
            // If the ray met no voxel, the body's own position serves as the base. The shift of 2
            // on x and z comes after snapping to a voxel, so it moves the target by whole cells.
            const glm::dvec3 base = hit.OnVoxel() ? hit.voxelCenter : world->ToWorld(glm::dvec3(GetTransform().Position()));
            target.voxelCenter = Voxel::VoxelWorld::GetVoxelPosition(base) + glm::dvec3(2.0, 0.0, 2.0);
            target.voxelPosition = Voxel::VoxelWorld::GetVoxelCell(target.voxelCenter);
            // The type is looked up at the shifted target, not at the voxel the ray hit, because
            // the update uses it to tell whether the target is a plant.
            const Voxel::VoxelCell cell = world->GetVoxel(target.voxelCenter);
            target.type = &world->TypeOf(cell);
        }
        // Comes after the target is filled in, since the update copies its position from there.
        ModelBuildPreviewUpdate(true);
        SetConstructionFog(_fogDistancePreview);
        return;
    }
    if (_uiManager) _uiManager->GoHome();
    // Entering hid both body models; only the one that suits the camera mode comes back.
    SetActive(ModeCamera == Brickvale::ModeCamera::ThirdPerson ? _modelThirdPerson : _modelFirstPerson, true);
    SetCurrentAction(Brickvale::CurrentAction::Build);
    _modelBuildPreview = false;
    ActivateRig(_virtualCamera);
    if (_virtualCamera != _virtualCameraForBuilding) SetActive(_virtualCameraForBuilding, false);
    SetConstructionFog(_fogDistancePlay);
}

// Redraws the ghost and the overlap frame from the current choice, position and rotation. Pass
// true to take a new position from the input controller's target first, or false to leave the
// building where it is, as after a turn.
void PlayerManager::ModelBuildPreviewUpdate(bool updatePosition) {
    const ModelDefinition* model = _buildingChoice ? _buildingChoice->GetModelDefinition() : nullptr;
    Voxel::VoxelWorld* world = World();
    DataManager* data = Data();
    if (!_modelBuildPreview || !model || !world || !data) return;
    if (updatePosition && _inputController) {
        const Voxel::VoxelHitInfo& target = _inputController->TargetVoxelHitInfo;
        glm::dvec3 p = Voxel::VoxelWorld::GetVoxelPosition(target.voxelCenter);
        // A targeted plant stands one cell above the ground, so a y of 12.5 becomes 11.5, the same
        // height as when the block under it is targeted.
        if (target.type && target.type->IsVegetation) p.y -= 1.0;
        _modelBuildPreviewPosition = p;
    }
    const glm::ivec3 size = SizeOf(*model);
    const glm::ivec3 origin = PreviewOrigin();
    // The ghost stands exactly where placing would put the building.
    const OutlinePlacement outline = OutlinePlacementFor(glm::vec3(origin), _buildRotationDegrees);
    world->ModelHighlight(data->GetVoxelModelDefinition(_buildingChoice->GetCurrentBuilding()), outline.Position,
                          outline.RotationDegrees);
    // The size goes in unturned, with the quarter turn beside it. StartBuildingModel passes the
    // same arguments; if the two calls differed, the frame and the refusal to place would
    // disagree.
    const bool overlaps = data->IsOverlapWithOtherBuilding(static_cast<float>(origin.x), static_cast<float>(origin.y),
                                                           static_cast<float>(origin.z), size.x, size.y, size.z,
                                                           QuarterTurnIndex(_buildRotationDegrees));
    if (!_warningOverlapBuilding) return;
    if (!overlaps) {
        _warningOverlapBuilding->SetActive(false);
        return;
    }
    const WarningFramePlacement frame = WarningFrameFor(origin, size, _buildRotationDegrees);
    Engine::Transform& t = _warningOverlapBuilding->GetTransform();
    // The frame is worked out in world cells, while a transform needs scene coordinates.
    t.SetPosition(glm::vec3(world->ToScene(glm::dvec3(frame.Centre))));
    t.SetLocalScale(frame.Scale);
    t.SetRotation(Engine::QuatFromEulerDegrees({90.0f, frame.Degrees, 0.0f}));
    _warningOverlapBuilding->SetActive(true);
}

// Returns true only once the building is recorded. Each refusal returns before ModelPreviewCancel,
// so this method leaves the preview open and the player can turn the building or choose again.
bool PlayerManager::StartBuildingModel() {
    const ModelDefinition* model = _buildingChoice ? _buildingChoice->GetModelDefinition() : nullptr;
    Voxel::VoxelWorld* world = World();
    DataManager* data = Data();
    if (!_modelBuildPreview || !model || !world || !data || !_autoBuilding) return false;
    Engine::Camera* camera = RealCamera();
    if (!camera) return false;
    // Only the target position has to be on screen; a large building may reach past the edge and
    // still be accepted.
    const glm::vec3 viewport = camera->WorldToViewportPoint(glm::vec3(world->ToScene(_modelBuildPreviewPosition)));
    if (!Engine::CameraView::IsInsideViewport(viewport)) return false;

    const int id = _buildingChoice->GetCurrentBuilding();
    const glm::ivec3 size = SizeOf(*model);
    const glm::ivec3 origin = PreviewOrigin();
    if (data->IsOverlapWithOtherBuilding(static_cast<float>(origin.x), static_cast<float>(origin.y),
                                         static_cast<float>(origin.z), size.x, size.y, size.z,
                                         QuarterTurnIndex(_buildRotationDegrees)))
        return false;
    // The id is used as an index on the next line, so both ends of the range are checked first.
    if (id < 0 || id >= static_cast<int>(data->Buildings().BuildingDatas.size())) return false;
    const BuildingData& building = data->Buildings().BuildingDatas[static_cast<std::size_t>(id)];
    switch (CheckBuildingPurchase(*data, id)) {
        case BuildingPurchase::Locked:
        case BuildingPurchase::NoRecord: return false;
        // Only a lack of coins is shown to the player here; a locked or unrecorded building is
        // refused without a message.
        case BuildingPurchase::NotEnoughGold:
        case BuildingPurchase::NotEnoughGem: ShowNotEnoughCoin(building.TypePrice); return false;
        case BuildingPurchase::Free:
        case BuildingPurchase::Affordable: break;
    }
    // Splits the work in two: FirstBits are filled right away, Remaining goes into the building's
    // record.
    AutoBuilding::InitResult init = _autoBuilding->Init(*model);
    if (!init.Accepted) return false;
    // Paid last, once nothing can refuse any more, and before the record's save.
    if (!ChargeBuildingPlacement(*data, id)) {
        ShowNotEnoughCoin(building.TypePrice);
        return false;
    }
    // Leaving the preview does not reset _buildRotationDegrees, which the record below still
    // needs; only entering one does.
    ModelPreviewCancel();

    _bitWaiting.clear();
    data->AddAutoBuilding(static_cast<float>(origin.x), static_cast<float>(origin.y), static_cast<float>(origin.z),
                          _buildRotationDegrees, id, init.Remaining, init.FirstBits);
    _bitWaiting = init.FirstBits;
    // The new record is taken to be the last, so with five saved buildings its index is 4.
    CurrentBuilding = data->GetAmountElementBuildingSaving() - 1;
    if (!_bitWaiting.empty()) ShowHighlightAtBit(CurrentBuilding, _bitWaiting.front());
    SetProgress(static_cast<int>(init.FirstBits.size() + init.Remaining.size()), static_cast<int>(model->Bits.size()));
    AutoFillBlock(init.FirstBits, CurrentBuilding);
    PlayInterfaceSound(1);
    MovePlayerNextTo(origin, size);

    return true;
}

// Puts the player beside the new building, looking at its origin cell. The offset is half the size
// plus 3, so a size of 9 by 7 gives 4 + 3 = 7 cells on x and 3 + 3 = 6 on z.
void PlayerManager::MovePlayerNextTo(glm::ivec3 origin, glm::ivec3 size) {
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    glm::ivec3 cell = origin + glm::ivec3(size.x / 2 + 3, 0, size.z / 2 + 3);
    // The body needs two clear cells, so the middle of this cell and of the one above it are both
    // tested.
    const auto free = [&](glm::ivec3 c) {
        return !world->TypeOf(world->GetVoxel(glm::dvec3(c) + 0.5, true)).IsSolid() &&
               !world->TypeOf(world->GetVoxel(glm::dvec3(c) + glm::dvec3(0.5, 1.5, 0.5), true)).IsSolid();
    };
    int step = 0;
    // Climbs one cell at a time, at most 99. If the last cell is blocked too, the player stays
    // where they were.
    while (!free(cell) && step < PlayerMoveSearchSteps) {
        ++cell.y;
        ++step;
    }
    if (!free(cell)) return;
    // The body's pivot is its centre, 0.9 above the feet.
    const glm::vec3 body(world->ToScene(glm::dvec3(cell) + glm::dvec3(0.5, 0.91, 0.5)));
    // For a cell at y 20 the pivot lands at 20.91 and the feet at 20.01, just clear of the floor.
    MoveTo(body);
    const glm::vec3 target(world->ToScene(glm::dvec3(origin) + glm::dvec3(0.5)));
    _mouseLook.LookTargetNotInPlane(target, body + glm::vec3(0.0f, 0.7f, 0.0f));
}

// Returns whether there was a preview to close. Without the flag test, the toggle below would open
// one instead.
bool PlayerManager::ModelPreviewCancel() {
    if (!_modelBuildPreview) return false;
    ChangeModeCameraPreviewBuilding();
    if (Voxel::VoxelWorld* world = World()) world->ModelHighlightHide();
    SetActive(_warningOverlapBuilding, false);
    // The placement hint belongs to the preview, however it ends.
    SetActive(_handTouchAnimation, false);
    return true;
}

void PlayerManager::EnterBuildingPreview() {
    if (!_buildingChoice || !_buildingChoice->GetModelDefinition()) return;
    if (_modelBuildPreview) {
        // Still placing, but the screen stack went home meanwhile: the
        // buttons come back and the outline shows the new choice.
        if (_uiManager && _modelPreview) _uiManager->PushUIToStack(_modelPreview->ID());
        // The position is kept, so the new choice appears where the old one stood.
        ModelBuildPreviewUpdate(false);
        return;
    }
    ChangeModeCameraPreviewBuilding();
}

void PlayerManager::RotateBuildingPreview() {
    if (!_modelBuildPreview) return;
    PlayInterfaceSound(0);
    // Goes through 0, 90, 180 and 270, then back to 0.
    _buildRotationDegrees = (_buildRotationDegrees + 90) % 360;
    ModelBuildPreviewUpdate(false);
}

// Adds the sound and the tracking event for a cancel by the player. A successful placement calls
// ModelPreviewCancel directly, so it is not tracked as a cancel.
void PlayerManager::CancelBuildingPreview() {
    if (!_modelBuildPreview) return;
    PlayInterfaceSound(0);
    if (_buildingChoice)
        AppEventTracker::PushActionUserInBuilding(_buildingChoice->GetNameCurrentBuilding(), _buildingChoice->GetCurrentTab(),
                                                  AppEventTracker::BUILDING::ACTION_TYPE::_action,
                                                  AppEventTracker::BUILDING::ACTION_NAME::_cancel_build,
                                                  AppEventTracker::BUILDING::TYPE_COMPLETE::NONE);
    ModelPreviewCancel();
}

// The event marks the attempt: it is pushed before StartBuildingModel, which may still refuse.
void PlayerManager::PlaceBuildingPreview() {
    if (!_modelBuildPreview) return;
    PlayInterfaceSound(0);
    if (_buildingChoice)
        AppEventTracker::PushActionUserInBuilding(_buildingChoice->GetNameCurrentBuilding(), _buildingChoice->GetCurrentTab(),
                                                  AppEventTracker::BUILDING::ACTION_TYPE::_action,
                                                  AppEventTracker::BUILDING::ACTION_NAME::_start_build,
                                                  AppEventTracker::BUILDING::TYPE_COMPLETE::NONE);
    StartBuildingModel();
}

// Checks the whole gold sum before anything is placed. The placement price is then charged inside
// StartBuildingModel, and the finishing price after it succeeds.
void PlayerManager::PlaceAndFinishBuildingPreview() {
    if (!_modelBuildPreview || !_buildingChoice) return;
    PlayInterfaceSound(0);
    DataManager* data = Data();
    if (!data) return;
    const int price = FinishAtOncePrice();
    // The placement's own gold price counts too, so finishing can always be paid once placed.
    int needed = price;
    const int id = _buildingChoice->GetCurrentBuilding();
    if (id >= 0 && id < static_cast<int>(data->Buildings().BuildingDatas.size())) {
        const BuildingData& building = data->Buildings().BuildingDatas[static_cast<std::size_t>(id)];
        const auto counters = data->GetListBuildingUnlocksByCondition(id);
        const bool free = !counters.empty() && counters.front().AmountFreeRemaining > 0;
        // With a finishing price of 2500 and a placement price of 400 gold, 2900 is needed. If a
        // free placement is left, or the building is priced in another coin, 2500 is enough.
        if (!free && building.TypePrice == TypeCoin::Gold) needed += building.Price;
    }
    if (data->GetCoin(TypeCoin::Gold) < static_cast<float>(needed)) {
        ShowNotEnoughCoin(TypeCoin::Gold);
        return;
    }
    if (!StartBuildingModel()) return;
    if (!data->TakeCoin(price, TypeCoin::Gold)) return;
    // StartBuildingModel has just pointed CurrentBuilding at the new record.
    BeginBuilding(CurrentBuilding);
}

}  // namespace Brickvale
