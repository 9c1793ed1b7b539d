#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

// The swing's hit: damages the voxel the camera aims at, never an outline
// voxel or bedrock.
void PlayerManager::DoHit(int damage) {
    Voxel::VoxelWorld* world = World();
    if (!world || !_camera) return;
    const Engine::Transform& camera = _camera->GetTransform();
    const Voxel::Ray ray{world->ToWorld(glm::dvec3(camera.Position())), camera.Forward()};
    Voxel::VoxelHitInfo aimed;
    if (!world->RayCast(ray, aimed, _hitRange) || !aimed.OnVoxel() || !aimed.type) return;
    if (aimed.type->ForAutoBuilding || aimed.type->IsBedrock) return;
    const Voxel::VoxelHitInfo hit = world->RayHit(ray, damage, _hitRange, _damageRadius);
    if (!hit.OnVoxel()) return;
    EventOnHitBlock.Invoke();
}

}  // namespace Brickvale
