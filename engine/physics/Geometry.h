#pragma once
#include <glm/glm.hpp>
#include <optional>

// Closest points and ray tests for the shapes the physics uses. Boxes are
// axis-aligned here; oriented boxes are handled by moving the query into the
// box's own frame first.
namespace Engine::Geometry {

struct Aabb {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    [[nodiscard]] bool Overlaps(const Aabb& o) const {
        return Min.x <= o.Max.x && Max.x >= o.Min.x && Min.y <= o.Max.y && Max.y >= o.Min.y && Min.z <= o.Max.z &&
               Max.z >= o.Min.z;
    }
    [[nodiscard]] Aabb Expanded(float by) const { return {Min - glm::vec3(by), Max + glm::vec3(by)}; }
    [[nodiscard]] Aabb Union(const Aabb& o) const { return {glm::min(Min, o.Min), glm::max(Max, o.Max)}; }
    [[nodiscard]] bool Contains(glm::vec3 p) const {
        return p.x > Min.x && p.x < Max.x && p.y > Min.y && p.y < Max.y && p.z > Min.z && p.z < Max.z;
    }
};

// A segment swept by a sphere: a sphere when A == B, a capsule otherwise.
struct RoundedSegment {
    glm::vec3 A{0.0f};
    glm::vec3 B{0.0f};
    float Radius = 0.0f;

    [[nodiscard]] Aabb Bounds() const {
        return {glm::min(A, B) - glm::vec3(Radius), glm::max(A, B) + glm::vec3(Radius)};
    }
    [[nodiscard]] RoundedSegment Moved(glm::vec3 by) const { return {A + by, B + by, Radius}; }
};

// A box with its own axes (the columns) and half size.
struct OrientedBox {
    glm::vec3 Center{0.0f};
    glm::mat3 Axes{1.0f};
    glm::vec3 Half{0.5f};

    [[nodiscard]] Aabb Bounds() const {
        const glm::vec3 e = glm::abs(Axes[0]) * Half.x + glm::abs(Axes[1]) * Half.y + glm::abs(Axes[2]) * Half.z;
        return {Center - e, Center + e};
    }
    [[nodiscard]] OrientedBox Moved(glm::vec3 by) const { return {Center + by, Axes, Half}; }
};

struct SegmentBoxClosest {
    glm::vec3 OnSegment{0.0f};
    glm::vec3 OnBox{0.0f};
    float DistanceSquared = 0.0f;
};

// Closest points of a segment and a box. Where a whole stretch of the segment
// is equally close (a capsule standing against a wall) the middle of that
// stretch is taken, so the answer does not flicker between its ends.
SegmentBoxClosest ClosestSegmentBox(glm::vec3 a, glm::vec3 b, const Aabb& box);

// Parameters s on [p0,p1] and t on [q0,q1] of the closest points.
void ClosestSegmentSegment(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1, float& s, float& t);
glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);

struct RayHit {
    float Distance = 0.0f;
    glm::vec3 Normal{0.0f};
};

// Rays that start inside a shape do not hit it (its surface faces outwards).
// direction must be unit length.
std::optional<RayHit> RayBox(glm::vec3 origin, glm::vec3 direction, const Aabb& box, float maxDistance);
std::optional<RayHit> RayRoundedSegment(glm::vec3 origin, glm::vec3 direction, const RoundedSegment& shape,
                                        float maxDistance);

// Entry and exit distances of a line through a box (tEnter > tExit: missed).
bool SlabInterval(glm::vec3 origin, glm::vec3 direction, const Aabb& box, float& tEnter, float& tExit, int& enterAxis);

float DistanceSquaredPointBox(glm::vec3 p, const Aabb& box);

// Shapes that reach less than this into a box only touch it.
inline constexpr float OverlapTolerance = 1e-4f;
bool AabbsOverlapStrictly(const Aabb& a, const Aabb& b);
// An axis-aligned box against a box with its own axes (columns) and half size.
bool AabbOverlapsOrientedBox(const Aabb& box, glm::vec3 center, const glm::mat3& axes, glm::vec3 half);

}  // namespace Engine::Geometry
