/*
 * Finds the contact between a moving body, round or box-shaped, and one static piece. The two
 * ContactWith overloads choose a test by piece kind: closest points for round shapes, separating
 * axes for two boxes. Oriented boxes are met by moving the round body into the box's frame and
 * turning the result back. Normals point from piece to body, and separation is negative when they
 * overlap. Closed faces of voxel boxes steer the choice of normal.
 */
#include "engine/physics/CollisionPiece.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Gives the same bits as CollisionPiece::Face: axis 1, positive, is 1 << 3 = 8, PosY.
constexpr std::uint8_t FaceBit(int axis, bool positive) {
    return static_cast<std::uint8_t>(1u << (axis * 2 + (positive ? 1 : 0)));
}

// The core segment reaches the box: push out through the open face that needs
// the shortest move.
ContactPoint DeepBoxContact(glm::vec3 a, glm::vec3 b, float radius, const Geometry::Aabb& box, std::uint8_t blocked) {
    float bestPush = std::numeric_limits<float>::max();
    int bestAxis = 1;
    bool bestPositive = true;
    // The first pass skips closed faces. If all six are closed it finds nothing, and the second
    // pass takes the nearest face regardless, so there is still a way out.
    for (int pass = 0; pass < 2 && bestPush == std::numeric_limits<float>::max(); ++pass) {
        for (int axis = 0; axis < 3; ++axis) {
            for (bool positive : {true, false}) {
                if (pass == 0 && (blocked & FaceBit(axis, positive))) continue;
                // The whole segment must leave, so the end farthest from the face counts. With the
                // top at 1 and ends at 0.4 and 1.4, the push up is 0.6.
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
    // Takes the end that lies deepest behind the chosen face; a tie goes to a.
    const glm::vec3 deepest = (bestPositive ? a[bestAxis] <= b[bestAxis] : a[bestAxis] >= b[bestAxis]) ? a : b;
    c.Point = glm::clamp(deepest, box.Min, box.Max);
    c.Point[bestAxis] = bestPositive ? box.Max[bestAxis] : box.Min[bestAxis];
    // The surface lies a radius beyond the core, so a push of 0.6 with radius 0.5 gives a
    // separation of -1.1.
    c.Separation = -bestPush - radius;
    return c;
}

std::optional<ContactPoint> BoxContact(glm::vec3 a, glm::vec3 b, float radius, const Geometry::Aabb& box,
                                       std::uint8_t blocked, float reach) {
    const Geometry::SegmentBoxClosest closest = Geometry::ClosestSegmentBox(a, b, box);
    // Compared as squares, so distant boxes are dismissed before the square root.
    const float limit = radius + reach;
    if (closest.DistanceSquared > limit * limit) return std::nullopt;
    const float dist = std::sqrt(closest.DistanceSquared);
    // With almost no gap between core and box, dividing by its length would give no usable
    // direction.
    if (dist < 1e-5f) return DeepBoxContact(a, b, radius, box, blocked);
    const glm::vec3 gap = closest.OnSegment - closest.OnBox;
    glm::vec3 n = gap / dist;
    // Drops the parts of the normal that point out through closed faces, so a body crossing a seam
    // between cells is not pushed sideways by it.
    for (int axis = 0; axis < 3; ++axis) {
        if ((n[axis] > 0.0f && (blocked & FaceBit(axis, true))) || (n[axis] < 0.0f && (blocked & FaceBit(axis, false))))
            n[axis] = 0.0f;
    }
    const float len = glm::length(n);
    // Nothing is left when the whole direction went through closed faces, so an open face is
    // sought instead.
    if (len < 1e-4f) return DeepBoxContact(a, b, radius, box, blocked);
    n /= len;
    ContactPoint c;
    c.Normal = n;
    c.Point = closest.OnBox;
    // Measured along the changed normal, not the original gap. A gap of (0.3, 0.4, 0) with PosX
    // closed leaves the normal (0, 1, 0) and 0.4 - radius, not 0.5 - radius.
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
            // Each turned axis adds its absolute share to the world extent. Half sizes of 1 in x
            // and y, turned 45 degrees about z, reach about 1.41 along both.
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
            // Rotation and shift keep distances, so radius, reach and separation hold in both
            // frames and only the point and normal are turned back.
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
            // Crossing cores have no direction between them, so up is used to avoid dividing by
            // zero.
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

namespace {

// Separating axes between two boxes: the face axes of both and their cross
// products. The axis of least overlap pushes them apart. Against voxel boxes
// only the cell's own face axes may push, and never through a closed face, so
// a box slides over a floor of blocks as over one surface.
std::optional<ContactPoint> BoxBoxContact(const Geometry::OrientedBox& a, const Geometry::OrientedBox& b,
                                          std::uint8_t blocked, bool facesOnly, float reach) {
    const glm::vec3 d = a.Center - b.Center;
    float bestOverlap = std::numeric_limits<float>::max();
    glm::vec3 bestNormal(0.0f);
    // Tracks the least overlap over all tested axes, even those that may not push, as a fallback
    // for when no axis is allowed.
    float anyOverlap = std::numeric_limits<float>::max();
    glm::vec3 anyNormal(0.0f, 1.0f, 0.0f);
    auto test = [&](glm::vec3 axis, bool mayPush, int bFace) {
        const float len = glm::length(axis);
        // Parallel edges have a cross product near zero. Returning true means only that this axis
        // does not separate the boxes.
        if (len < 1e-5f) return true;
        axis /= len;
        const float ra = a.Half.x * std::abs(glm::dot(a.Axes[0], axis)) + a.Half.y * std::abs(glm::dot(a.Axes[1], axis)) +
                         a.Half.z * std::abs(glm::dot(a.Axes[2], axis));
        const float rb = b.Half.x * std::abs(glm::dot(b.Axes[0], axis)) + b.Half.y * std::abs(glm::dot(b.Axes[1], axis)) +
                         b.Half.z * std::abs(glm::dot(b.Axes[2], axis));
        const float along = glm::dot(d, axis);
        // Half extents of 0.5 each with centres 0.8 apart overlap by 0.2; at 1.1 apart the overlap
        // is -0.1, which is still a contact if reach is at least 0.1.
        const float overlap = ra + rb - std::abs(along);
        if (overlap < -reach) return false;
        // Turned to point from b towards a, whichever way the axis came in.
        const glm::vec3 normal = along >= 0.0f ? axis : -axis;
        if (overlap < anyOverlap) {
            anyOverlap = overlap;
            anyNormal = normal;
        }
        if (bFace >= 0) {
            const bool positive = glm::dot(normal, b.Axes[bFace]) > 0.0f;
            // A closed face only loses its right to push. The axis has already had its chance to
            // prove the boxes apart.
            if (blocked & (1u << (bFace * 2 + (positive ? 1 : 0)))) mayPush = false;
        }
        if (mayPush && overlap < bestOverlap) {
            bestOverlap = overlap;
            bestNormal = normal;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        // One separating axis is enough to end the test. With facesOnly the body's axes can still
        // separate, but not supply the normal unless the fallback is used.
        if (!test(a.Axes[i], !facesOnly, -1) || !test(b.Axes[i], true, i)) return std::nullopt;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!test(glm::cross(a.Axes[i], b.Axes[j]), !facesOnly, -1)) return std::nullopt;
        }
    }
    if (bestOverlap == std::numeric_limits<float>::max()) {
        bestOverlap = anyOverlap;
        bestNormal = anyNormal;
    }
    ContactPoint c;
    c.Normal = bestNormal;
    c.Separation = -bestOverlap;
    // The middle of the body's side that faces the piece, on the piece's surface.
    const float extent = a.Half.x * std::abs(glm::dot(a.Axes[0], bestNormal)) +
                         a.Half.y * std::abs(glm::dot(a.Axes[1], bestNormal)) +
                         a.Half.z * std::abs(glm::dot(a.Axes[2], bestNormal));
    // Goes from the centre to the body's near side, then corrects by the separation. With the
    // centre at height 0.9, extent 0.5 and separation -0.1, the point is at 0.5, the piece's
    // surface.
    c.Point = a.Center - bestNormal * (extent + c.Separation);
    return c;
}

}  // namespace

std::optional<ContactPoint> ContactWith(const Geometry::OrientedBox& body, const CollisionPiece& piece, float reach) {
    std::optional<ContactPoint> contact;
    switch (piece.PieceKind) {
        case CollisionPiece::Kind::Box: {
            // A voxel box becomes an oriented box with identity axes, so its axis indices match
            // the bits in BlockedFaces.
            const Geometry::OrientedBox cell{0.5f * (piece.Box.Min + piece.Box.Max), glm::mat3(1.0f),
                                             0.5f * (piece.Box.Max - piece.Box.Min)};
            contact = BoxBoxContact(body, cell, piece.BlockedFaces, true, reach);
            break;
        }
        case CollisionPiece::Kind::OrientedBox:
            contact = BoxBoxContact(body, {piece.Center, piece.Axes, piece.Box.Max}, 0, false, reach);
            break;
        case CollisionPiece::Kind::Rounded: {
            // The round piece against the body box, seen from the other side.
            CollisionPiece asPiece;
            asPiece.PieceKind = CollisionPiece::Kind::OrientedBox;
            asPiece.Center = body.Center;
            asPiece.Axes = body.Axes;
            asPiece.Box = {-body.Half, body.Half};
            contact = ContactWith(piece.Rounded, asPiece, reach);
            if (contact) {
                // The swapped test gave a normal from body to piece and a point on the body.
                // Flipping the normal first makes the next step carry the point to the piece: with
                // normal up and separation 0.2 it moves down 0.2.
                contact->Normal = -contact->Normal;
                contact->Point -= contact->Normal * contact->Separation;
            }
            break;
        }
    }
    if (contact) contact->OtherCollider = piece.Owner;
    return contact;
}

}  // namespace Engine
