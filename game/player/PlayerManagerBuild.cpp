#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
constexpr float BuildRange = 5.0f;

// The type itself or its upside-down variant.
bool SameFamily(const Voxel::VoxelType& candidate, const Voxel::VoxelType& type) {
    return candidate.Index == type.Index || (type.upsideDownVoxel != Voxel::EmptyType && candidate.Index == type.upsideDownVoxel);
}
}  // namespace

void PlayerManager::PlayCancelSound() {
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find())
        if (Engine::ClipPtr clip = audio->Clip(cancelSound)) audio->Play(clip, "Block", 1.0f, false);
}

void PlayerManager::DoBuild(glm::vec3 cameraPosition, glm::vec3 /*forward*/) {
    Voxel::VoxelWorld* world = World();
    if (!world || !_inputController) return;
    const Engine::LayerMask mask = _inputController->TargetHitLayerMask;
    Voxel::VoxelHitInfo hit;
    world->RayCast(ToVoxelRay(_rayForHit, CameraToBodyDistance()), hit, BuildRange, 0, OwnColliderId(), mask);
    bool placeable = hit.OnVoxel();
    // Blocks never go against a building's outline.
    if (hit.OnVoxel() && hit.type && hit.type->ForAutoBuilding) return;

    if (!_toolBar) return;
    const PlayerToolBar::HandItem item = _toolBar->CurrentHandItem();
    if (!item.hasItem) return;
    const Voxel::VoxelType* baseType = world->Types().Find(item.voxelDefinition);
    if (!baseType) return;
    const Voxel::VoxelType* hitType = hit.type;

    // Plants are replaced in their own cell; any other block is built onto.
    glm::dvec3 target = Voxel::VoxelWorld::GetVoxelPosition(hit.voxelCenter);
    if (!(hitType && hitType->IsPlant())) target += glm::dvec3(hit.normal);
    if (placeable && hit.normal.y > 0.9f) placeable = hitType && !hitType->IsWater() && !hitType->IsPlant();

    const Voxel::VoxelCell existing = world->GetVoxel(target, true);
    const Voxel::VoxelType& existingType = world->TypeOf(existing);
    const double upper = hit.point.y - hit.voxelCenter.y;

    const Voxel::VoxelType* type = baseType;
    if (baseType->allowUpsideDownVoxel && baseType->upsideDownVoxel != Voxel::EmptyType) {
        const float aimedY = _inputController->TargetVoxelHitInfo.normal.y;
        if (aimedY < -0.9f || (aimedY <= 0.9f && upper > 0.0)) type = world->Types().TryGet(baseType->upsideDownVoxel);
        if (!type) type = baseType;
    }
    if (!placeable) return;

    const Voxel::VoxelType* placed = type;
    if (hitType && SameFamily(*hitType, *baseType) && hitType->promotesTo != Voxel::EmptyType &&
        (hitType->isUpsideDown ? hit.normal.y < -0.9f : hit.normal.y > 0.9f)) {
        // A second half on the growing face fills the hit voxel's own cell.
        target = Voxel::VoxelWorld::GetVoxelPosition(hit.voxelCenter);
        placed = world->Types().TryGet(hitType->promotesTo);
    } else if (existing.HasContent() && SameFamily(existingType, *baseType) && existingType.promotesTo != Voxel::EmptyType &&
               (existingType.isUpsideDown ? (upper < 0.0 || hit.normal.y > 0.9f) : (upper > 0.0 || hit.normal.y < -0.9f))) {
        placed = world->Types().TryGet(existingType.promotesTo);
    } else if (world->IsVoxelOverlappingObjects(target, type, VoxelLayerMask())) {
        PlayCancelSound();
        return;
    }
    if (!placed) return;

    if (!DataManager::HasInstance()) return;
    DataManager& data = *DataManager::Instance();
    if (!data.TakeBlock(item.ID)) return;
    _toolBar->RefreshAmounts();
    if (!world->buildMode) world->Player().ConsumeItem();

    world->VoxelPlace(target, placed, true, placed->TintColor, 1, 0, true);
    EventOnPlaceBlock.Invoke();

    const glm::vec3 placedScene(world->ToScene(target));
    const glm::vec3 d = cameraPosition - placedScene;
    if (glm::dot(d, d) < 0.25f) MoveTo(GetTransform().Position() + hit.normal);
    data.CheckBlock(item.ID);
}

}  // namespace Brickvale
