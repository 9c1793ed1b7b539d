#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// What spheres and capsules share: everything follows from RoundedShape().
class RoundCollider : public Collider {
public:
    Geometry::Aabb WorldBounds() const override;
    void GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) override;
    bool OverlapsSphere(glm::vec3 center, float radius) const override;

protected:
    std::optional<RaycastHit> CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const override;
};

}  // namespace Engine
