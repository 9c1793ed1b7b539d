#include "engine/physics/CollisionPiece.h"

#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr std::uint8_t FaceBit(int axis, bool positive) {
    return static_cast<std::uint8_t>(1u << (axis * 2 + (positive ? 1 : 0)));
}

// The core segment reaches the box: push out through the open face that needs
// the shortest move.
ContactPoint DeepBoxContact(glm::vec3 a, glm::vec3 b, float radius, const Geometry::Aabb& box, std::uint8_t blocked) {
    float bestPush = std::numeric_limits<float>::max();
    int bestAxis = 1;
    bool bestPositive = true;
    for (int pass = 0; pass < 2 && bestPush == std::numeric_limits<float>::max(); ++pass) {
        for (int axis = 0; axis < 3; ++axis) {
            for (bool positive : {true, false}) {
                if (pass == 0 && (blocked & FaceBit(axis, positive))) continue;
                const float push = positive ? box.Max[axis] - std::min(a[axis], b[axis])
                                            : std::max(a[axis], b[axis]) - box.Min[axis];
                if (push < bestPush) {
                    bestPush = push;
                    bestAxis = axis;
                    bestPositive = positive;
                }
            }
        }
    }
    ContactPoint c;
    c.Normal[bestAxis] = bestPositive ? 1.0f : -1.0f;
    const glm::vec3 deepest = (bestPositive ? a[bestAxis] <= b[bestAxis] : a[bestAxis] >= b[bestAxis]) ? a : b;
    c.Point = glm::clamp(deepest, box.Min, box.Max);
    c.Point[bestAxis] = bestPositive ? box.Max[bestAxis] : box.Min[bestAxis];
    c.Separation = -bestPush - radius;
    return c;
}

std::optional<ContactPoint> BoxContact(glm::vec3 a, glm::vec3 b, float radius, const Geometry::Aabb& box,
                                       std::uint8_t blocked, float reach) {
    const Geometry::SegmentBoxClosest closest = Geometry::ClosestSegmentBox(a, b, box);
    const float limit = radius + reach;
    if (closest.DistanceSquared > limit * limit) return std::nullopt;
    const float dist = std::sqrt(closest.DistanceSquared);
    if (dist < 1e-5f) return DeepBoxContact(a, b, radius, box, blocked);
    const glm::vec3 gap = closest.OnSegment - closest.OnBox;
    glm::vec3 n = gap / dist;
    for (int axis = 0; axis < 3; ++axis) {
        if ((n[axis] > 0.0f && (blocked & FaceBit(axis, true))) || (n[axis] < 0.0f && (blocked & FaceBit(axis, false))))
            n[axis] = 0.0f;
    }
    const float len = glm::length(n);
    if (len < 1e-4f) return DeepBoxContact(a, b, radius, box, blocked);
    n /= len;
    ContactPoint c;
    c.Normal = n;
    c.Point = closest.OnBox;
    c.Separation = glm::dot(gap, n) - radius;
    if (c.Separation > reach) return std::nullopt;
    return c;
}

}  // namespace

Geometry::Aabb CollisionPiece::WorldBounds() const {
    switch (PieceKind) {
        case Kind::Box:
            return Box;
        case Kind::OrientedBox: {
            const glm::vec3 half = Box.Max;
            const glm::vec3 extent = glm::abs(Axes[0]) * half.x + glm::abs(Axes[1]) * half.y + glm::abs(Axes[2]) * half.z;
            return {Center - extent, Center + extent};
        }
        case Kind::Rounded:
            return Rounded.Bounds();
    }
    return Box;
}

std::optional<ContactPoint> ContactWith(const Geometry::RoundedSegment& body, const CollisionPiece& piece,
                                        float reach) {
    std::optional<ContactPoint> contact;
    switch (piece.PieceKind) {
        case CollisionPiece::Kind::Box:
            contact = BoxContact(body.A, body.B, body.Radius, piece.Box, piece.BlockedFaces, reach);
            break;
        case CollisionPiece::Kind::OrientedBox: {
            const glm::mat3 toLocal = glm::transpose(piece.Axes);
            contact = BoxContact(toLocal * (body.A - piece.Center), toLocal * (body.B - piece.Center), body.Radius,
                                 piece.Box, 0, reach);
            if (contact) {
                contact->Point = piece.Center + piece.Axes * contact->Point;
                contact->Normal = piece.Axes * contact->Normal;
            }
            break;
        }
        case CollisionPiece::Kind::Rounded: {
            float s, t;
            const Geometry::RoundedSegment& other = piece.Rounded;
            Geometry::ClosestSegmentSegment(body.A, body.B, other.A, other.B, s, t);
            const glm::vec3 pBody = body.A + (body.B - body.A) * s;
            const glm::vec3 pOther = other.A + (other.B - other.A) * t;
            const float dist = glm::distance(pBody, pOther);
            const float separation = dist - body.Radius - other.Radius;
            if (separation > reach) return std::nullopt;
            ContactPoint c;
            c.Normal = dist > 1e-6f ? (pBody - pOther) / dist : glm::vec3(0, 1, 0);
            c.Point = pOther + c.Normal * other.Radius;
            c.Separation = separation;
            contact = c;
            break;
        }
    }
    if (contact) contact->OtherCollider = piece.Owner;
    return contact;
}

}  // namespace Engine
