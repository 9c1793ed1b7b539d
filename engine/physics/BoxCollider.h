#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A box in its object's frame: Center and Size are scaled and turned with the
// object, so a rotated box makes a slope or a ramp.
class BoxCollider : public Collider {
public:
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};

    Geometry::Aabb WorldBounds() const override;
    void GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) override;
    bool OverlapsSphere(glm::vec3 center, float radius) const override;
    bool OverlapsBox(const Geometry::Aabb& box) const override;
    // The box in world space, which a body can move with.
    Geometry::OrientedBox OrientedShape() const;

protected:
    std::optional<RaycastHit> CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const override;

private:
    CollisionPiece Piece() const;
};

}  // namespace Engine
