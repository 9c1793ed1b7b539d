#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/CollisionPiece.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class PhysicsWorld;

// Base of every collider. A collider joins its scene's PhysicsWorld while it
// is enabled; its layer is its object's Layer. A collider moves with the
// Rigidbody on its object or a parent, and is static geometry otherwise.
class Collider : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] int Layer() const;
    Rigidbody* AttachedRigidbody() const;

    // A ray against this collider alone; false when it misses or starts inside.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual Geometry::Aabb WorldBounds() const = 0;
    // The pieces of this collider inside a region, for the solver.
    virtual void GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) = 0;
    virtual bool OverlapsSphere(glm::vec3 center, float radius) const = 0;
    // Sphere and capsule colliders: their world shape, which a body can move with.
    virtual std::optional<Geometry::RoundedSegment> RoundedShape() const { return std::nullopt; }

protected:
    // direction is unit length.
    virtual std::optional<RaycastHit> CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
