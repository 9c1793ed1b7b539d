#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "voxel/query/VoxelHitInfo.h"

namespace Voxel {

// What the voxel world asks of the physics world: colliders that ray casts
// may hit and the overlap test before a block is placed. The physics layer
// provides it; without one, ray casts see voxels only and nothing overlaps.
class PhysicsBridge {
public:
    virtual ~PhysicsBridge() = default;
    struct ColliderHit {
        ColliderId collider = 0;
        glm::dvec3 point{0.0};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;
    };
    // Nearest collider on the mask within maxDistance, skipping `ignore`.
    virtual std::optional<ColliderHit> RayCast(const Ray& ray, float maxDistance, ColliderId ignore, Engine::LayerMask mask) = 0;
    // Does any collider on the mask overlap the box (world coordinates)?
    virtual bool OverlapBox(const glm::dvec3& centre, const glm::vec3& halfExtents, Engine::LayerMask mask) = 0;
};

}  // namespace Voxel
