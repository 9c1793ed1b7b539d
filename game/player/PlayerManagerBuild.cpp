#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/input/InputControllerBase.h"
#include "game/player/AnimatorHandler.h"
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

// A cell that already holds a block (or a building's outline) is not free:
// a block put there would replace one instead of adding one.
bool CellIsTaken(const Voxel::VoxelCell& cell, const Voxel::VoxelType& type) {
    return cell.HasContent() && (type.IsSolid() || type.ForAutoBuilding);
}

// The body's bounds in world space, a little inside its surface so a body
// resting on a face touches nothing.
struct BodyBox {
    glm::dvec3 Min{0.0}, Max{0.0};
};

BodyBox BodyBoxOf(const Voxel::VoxelWorld& world, const Engine::Geometry::Aabb& sceneBounds, glm::vec3 shift) {
    constexpr double inset = 0.01;
    return {world.ToWorld(glm::dvec3(sceneBounds.Min + shift)) + inset, world.ToWorld(glm::dvec3(sceneBounds.Max + shift)) - inset};
}

// Whether the part of the cell a block of the type fills reaches into the box.
bool BlockTouches(const BodyBox& box, const glm::dvec3& cellPosition, const Voxel::VoxelType& type) {
    const glm::dvec3 cell(Voxel::FloorToCell(cellPosition));
    const glm::dvec3 lo{cell.x, cell.y + type.ShapeBottom(), cell.z};
    const glm::dvec3 hi{cell.x + 1.0, cell.y + type.ShapeTop(), cell.z + 1.0};
    return lo.x < box.Max.x && hi.x > box.Min.x && lo.y < box.Max.y && hi.y > box.Min.y && lo.z < box.Max.z &&
           hi.z > box.Min.z;
}

// Whether the box is clear of every solid cell and of the block about to be placed.
bool BoxIsFree(const Voxel::VoxelWorld& world, const BodyBox& box, const glm::dvec3& newBlock, const Voxel::VoxelType& type) {
    if (BlockTouches(box, newBlock, type)) return false;
    const glm::ivec3 lo = Voxel::FloorToCell(box.Min), hi = Voxel::FloorToCell(box.Max);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (world.IsSolid({x, y, z})) return false;
    return true;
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
    if (!placeable) {
        Voxel::VoxelHitInfo far;
        world->RayCast(ToVoxelRay(_rayForHit, CameraToBodyDistance()), far, MaxDistance, 0, OwnColliderId(), mask);
        if (far.OnVoxel()) SignalOutOfReach();
    }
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
    } else if (CellIsTaken(existing, existingType)) {
        return;
    } else if (world->IsVoxelOverlappingObjects(target, type, VoxelLayerMask())) {
        PlayCancelSound();
        return;
    }
    if (!placed) return;

    // Never into the player's own body. A block in the camera's cell steps
    // the body back by the face normal, which is allowed only where the body
    // then stands free.
    const glm::vec3 placedScene(world->ToScene(target));
    const glm::vec3 d = cameraPosition - placedScene;
    bool stepBack = false;
    if (const auto* collider = GetComponent<Engine::Collider>()) {
        const Engine::Geometry::Aabb bounds = collider->WorldBounds();
        stepBack = glm::dot(d, d) < 0.25f && BoxIsFree(*world, BodyBoxOf(*world, bounds, hit.normal), target, *placed);
        if (!stepBack && BlockTouches(BodyBoxOf(*world, bounds, glm::vec3(0.0f)), target, *placed)) {
            PlayCancelSound();
            return;
        }
    }

    if (!DataManager::HasInstance()) return;
    DataManager& data = *DataManager::Instance();
    if (!data.TakeBlock(item.ID)) return;
    if (!world->VoxelPlace(target, placed, true, placed->TintColor, 1, 0, true)) {
        data.ReturnBlock(item.ID);  // nothing landed: the block goes back to the stock
        return;
    }
    _lastPlaced = PlacedBlock{glm::ivec3(glm::floor(target)), placed->Name};
    _toolBar->RefreshAmounts();
    if (!world->buildMode) world->Player().ConsumeItem();
    EventOnPlaceBlock.Invoke();
    if (_animatorHandler) _animatorHandler->Place();

    if (stepBack) MoveTo(GetTransform().Position() + hit.normal);
    data.CheckBlock(item.ID);
}

}  // namespace Brickvale
