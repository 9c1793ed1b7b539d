/*
 * Answers bounds, piece, overlap and ray queries for spheres and capsules from one shape, a
 * segment with a radius, which each type builds from its transform. In a sphere both segment ends
 * coincide. The shape is built anew for each query, so it follows changes to the transform at
 * once.
 */
#include "engine/physics/RoundCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

Geometry::Aabb RoundCollider::WorldBounds() const { return RoundedShape()->Bounds(); }

void RoundCollider::GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) {
    CollisionPiece p;
    p.PieceKind = CollisionPiece::Kind::Rounded;
    p.Rounded = *RoundedShape();
    p.Owner = this;
    if (p.WorldBounds().Overlaps(region)) out.push_back(p);
}

bool RoundCollider::OverlapsSphere(glm::vec3 center, float radius) const {
    const Geometry::RoundedSegment s = *RoundedShape();
    return glm::distance(Geometry::ClosestOnSegment(s.A, s.B, center), center) <= s.Radius + radius;
}

std::optional<RaycastHit> RoundCollider::CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
    auto hit = Geometry::RayRoundedSegment(origin, direction, *RoundedShape(), maxDistance);
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.Distance = hit->Distance;
    out.Point = origin + direction * hit->Distance;
    out.Normal = hit->Normal;
    return out;
}

std::optional<Geometry::RoundedSegment> SphereCollider::RoundedShape() const {
    const Transform& t = GetTransform();
    const glm::vec3 s = glm::abs(t.LossyScale());
    const glm::vec3 c = t.TransformPoint(Center);
    // A sphere can't stretch, so the largest axis scale decides: radius 0.5 at scale (1, 2, 1)
    // becomes 1.0.
    return Geometry::RoundedSegment{c, c, Radius * std::max({s.x, s.y, s.z})};
}

std::optional<Geometry::RoundedSegment> CapsuleCollider::RoundedShape() const {
    const Transform& t = GetTransform();
    const glm::vec3 s = glm::abs(t.LossyScale());
    const float radius = Radius * std::max(s.x, s.z);
    // Height includes both caps, so the radius comes off each half: at scale 1, height 2 and
    // radius 0.5 leave 0.5. The clamp turns a capsule shorter than its caps into a sphere.
    const float half = std::max(0.0f, Height * s.y * 0.5f - radius);
    const glm::vec3 c = t.TransformPoint(Center);
    const glm::vec3 up = t.Up();
    return Geometry::RoundedSegment{c - up * half, c + up * half, radius};
}

}  // namespace Engine
