#include "voxel/physics/VoxelPhysicsAdapter.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {

Engine::CellShape VoxelPhysicsAdapter::ShapeAt(glm::ivec3 cell) const {
    const VoxelCell v = _world->GetCell(cell);
    if (v.IsEmpty()) return Engine::CellShape::Empty();
    const VoxelType& type = _world->TypeOf(v);
    if (!type.IsSolid()) return Engine::CellShape::Empty();
    if (type.Shape == VoxelShape::Full) return Engine::CellShape::Full();
    return Engine::CellShape::Partial({{{0.0f, type.ShapeBottom(), 0.0f}, {1.0f, type.ShapeTop(), 1.0f}}});
}

std::optional<PhysicsBridge::ColliderHit> VoxelPhysicsAdapter::RayCast(const Ray& ray, float maxDistance, ColliderId ignore,
                                                                       Engine::LayerMask mask) {
    const glm::vec3 dir = glm::normalize(ray.Direction);
    Engine::Ray sceneRay{glm::vec3(_world->ToScene(ray.Origin)), dir};
    const auto* ignored = reinterpret_cast<const Engine::Collider*>(static_cast<std::uintptr_t>(ignore));
    Engine::RaycastHit hit;
    if (!_physics->Raycast(sceneRay, hit, maxDistance, mask, ignored)) return std::nullopt;
    // A hit on the voxel world's own collider is a voxel, which the caller
    // casts exactly itself; nothing behind it can be seen.
    if (_voxelCollider && hit.HitCollider == _voxelCollider) return std::nullopt;
    ColliderHit out;
    out.collider = IdOf(hit.HitCollider);
    out.point = _world->ToWorld(glm::dvec3(hit.Point));
    out.normal = hit.Normal;
    out.distance = hit.Distance;
    return out;
}

bool VoxelPhysicsAdapter::OverlapBox(const glm::dvec3& centre, const glm::vec3& halfExtents, Engine::LayerMask mask) {
    // Against the colliders' own shapes, not their bounding boxes, which
    // would reach past a capsule's rounded ends.
    for (Engine::Collider* collider : _physics->OverlapBox(glm::vec3(_world->ToScene(centre)), halfExtents, mask))
        if (collider != _voxelCollider) return true;
    return false;
}

}  // namespace Voxel
