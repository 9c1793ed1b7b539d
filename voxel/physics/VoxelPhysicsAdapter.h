#pragma once
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VoxelShapeSource.h"
#include "voxel/physics/PhysicsBridge.h"

namespace Voxel {

class VoxelWorld;

// The two directions between the voxel world and the engine's physics:
// cells as collision shapes (the VoxelCollider's source, in world cells: the
// collider object sits at the pivot), and the physics colliders that voxel
// ray casts and the placing overlap test must see.
class VoxelPhysicsAdapter final : public Engine::VoxelShapeSource, public PhysicsBridge {
public:
    VoxelPhysicsAdapter(const VoxelWorld& world, Engine::PhysicsWorld& physics) : _world(&world), _physics(&physics) {}

    // Collider of the voxel world itself: skipped by the bridge (voxels are cast directly).
    void SetVoxelCollider(const Engine::Collider* collider) { _voxelCollider = collider; }

    Engine::CellShape ShapeAt(glm::ivec3 cell) const override;

    std::optional<ColliderHit> RayCast(const Ray& ray, float maxDistance, ColliderId ignore, Engine::LayerMask mask) override;
    bool OverlapBox(const glm::dvec3& centre, const glm::vec3& halfExtents, Engine::LayerMask mask) override;

    static ColliderId IdOf(const Engine::Collider* c) { return static_cast<ColliderId>(reinterpret_cast<std::uintptr_t>(c)); }

private:
    const VoxelWorld* _world;
    Engine::PhysicsWorld* _physics;
    const Engine::Collider* _voxelCollider = nullptr;
};

}  // namespace Voxel
