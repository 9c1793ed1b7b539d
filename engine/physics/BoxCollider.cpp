/*
 * Turns a box given in its object's frame into an oriented CollisionPiece and answers shape
 * queries from it. Piece reads the transform anew on each call, so no world-space state is kept
 * between queries. Sphere and ray tests move the query into the box's frame, where the box is
 * axis-aligned.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace Engine {

CollisionPiece BoxCollider::Piece() const {
    const Transform& t = GetTransform();
    CollisionPiece p;
    p.PieceKind = CollisionPiece::Kind::OrientedBox;
    // abs keeps the halves positive under a mirroring scale: size 2 at scale -3 gives 3, where -3
    // would swap Min and Max.
    const glm::vec3 half = glm::abs(Size * t.LossyScale()) * 0.5f;
    p.Box = {-half, half};
    p.Axes = glm::mat3_cast(t.Rotation());
    p.Center = t.TransformPoint(Center);
    p.Owner = const_cast<BoxCollider*>(this);
    return p;
}

Geometry::OrientedBox BoxCollider::OrientedShape() const {
    const CollisionPiece p = Piece();
    return {p.Center, p.Axes, p.Box.Max};
}

Geometry::Aabb BoxCollider::WorldBounds() const { return Piece().WorldBounds(); }

void BoxCollider::GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) {
    CollisionPiece p = Piece();
    if (p.WorldBounds().Overlaps(region)) out.push_back(p);
}

bool BoxCollider::OverlapsSphere(glm::vec3 center, float radius) const {
    const CollisionPiece p = Piece();
    // The transpose of a rotation is its inverse, and it keeps lengths, so radius needs no
    // conversion.
    const glm::vec3 local = glm::transpose(p.Axes) * (center - p.Center);
    return Geometry::DistanceSquaredPointBox(local, p.Box) <= radius * radius;
}

bool BoxCollider::OverlapsBox(const Geometry::Aabb& box) const {
    const CollisionPiece p = Piece();
    return Geometry::AabbOverlapsOrientedBox(box, p.Center, p.Axes, p.Box.Max);
}

std::optional<RaycastHit> BoxCollider::CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
    const CollisionPiece p = Piece();
    const glm::mat3 toLocal = glm::transpose(p.Axes);
    auto hit = Geometry::RayBox(toLocal * (origin - p.Center), toLocal * direction, p.Box, maxDistance);
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.Distance = hit->Distance;
    out.Point = origin + direction * hit->Distance;
    out.Normal = p.Axes * hit->Normal;
    return out;
}

}  // namespace Engine
