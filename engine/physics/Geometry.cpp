/*
 * Answers closest-point and ray questions for boxes, segments and rounded segments. The
 * segment-box search splits the segment where it crosses the box's planes, minimizes the squared
 * distance on each stretch and joins equal minima. Ray tests give the first outside hit: boxes
 * through slab intervals, rounded segments through two end spheres and the cylinder between them.
 * The functions keep no state, and ray directions must be unit length for distances to be true.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine::Geometry {
namespace {

// f(t) = A t^2 + B t + C on one stretch of the segment.
struct Quadratic {
    float A = 0.0f, B = 0.0f, C = 0.0f;
    [[nodiscard]] float At(float t) const { return (A * t + B) * t + C; }
};

// tMid only tells on which side of the box each axis lies. That side holds for the whole stretch,
// because the caller cuts wherever it changes.
Quadratic QuadraticOn(glm::vec3 a, glm::vec3 d, const Aabb& box, float tMid) {
    Quadratic q;
    for (int i = 0; i < 3; ++i) {
        const float x = a[i] + tMid * d[i];
        float e;
        if (x < box.Min[i]) {
            e = a[i] - box.Min[i];
        } else if (x > box.Max[i]) {
            e = a[i] - box.Max[i];
        } else {
            // An axis within the box's range adds no distance.
            continue;
        }
        // Expands (e + t * d)^2. With a = 3, Max = 1 and d = -4, e is 2 and the sum is 16t^2 - 16t
        // + 4, which reaches zero at t = 0.5, on the face.
        q.A += d[i] * d[i];
        q.B += 2.0f * e * d[i];
        q.C += e * e;
    }
    return q;
}

}  // namespace

float DistanceSquaredPointBox(glm::vec3 p, const Aabb& box) {
    const glm::vec3 c = glm::clamp(p, box.Min, box.Max);
    const glm::vec3 d = p - c;
    return glm::dot(d, d);
}

SegmentBoxClosest ClosestSegmentBox(glm::vec3 a, glm::vec3 b, const Aabb& box) {
    const glm::vec3 d = b - a;
    // The squared distance along the segment is convex and piecewise
    // quadratic; its pieces change where an axis enters or leaves the box.
    std::array<float, 8> cuts{};
    // Two ends and at most two crossings for each of three axes fill the eight slots exactly.
    std::size_t count = 0;
    cuts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float bound : {box.Min[i], box.Max[i]}) {
            const float t = (bound - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    cuts[count++] = 1.0f;
    for (std::size_t i = 1; i < count; ++i) {  // at most eight values
        for (std::size_t j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    }

    struct Piece {
        float value, lo, hi;
    };
    std::array<Piece, 7> pieces{};
    std::size_t pieceCount = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // Equal cuts, as when the segment passes through an edge, leave a stretch of no length.
        if (t1 - t0 <= 0.0f && count > 2) continue;
        const Quadratic q = QuadraticOn(a, d, box, 0.5f * (t0 + t1));
        Piece p{};
        if (q.A > 1e-12f) {
            // The lowest point of the parabola, held within the stretch it describes.
            const float t = std::clamp(-q.B / (2.0f * q.A), t0, t1);
            p = {q.At(t), t, t};
        } else {
            // Without a square term the distance is constant here, so the whole stretch is kept as
            // equally close.
            p = {q.C, t0, t1};
        }
        pieces[pieceCount++] = p;
        best = std::min(best, p.value);
    }
    if (pieceCount == 0) pieces[pieceCount++] = {DistanceSquaredPointBox(a, box), 0.0f, 0.0f};
    best = std::min(best, pieces[0].value);

    // Rounding makes equal stretches differ slightly; the tolerance has a fixed part for distances
    // near zero and a part that grows with them.
    const float tolerance = 1e-7f + best * 1e-5f;
    float lo = 1.0f, hi = 0.0f;
    for (std::size_t k = 0; k < pieceCount; ++k) {
        if (pieces[k].value <= best + tolerance) {
            lo = std::min(lo, pieces[k].lo);
            hi = std::max(hi, pieces[k].hi);
        }
    }
    // The distance is convex, so its minima form one interval. An upright segment wholly beside a
    // flat wall gives 0 to 1, and t = 0.5.
    const float t = lo <= hi ? 0.5f * (lo + hi) : 0.0f;
    SegmentBoxClosest out;
    out.OnSegment = a + d * t;
    out.OnBox = glm::clamp(out.OnSegment, box.Min, box.Max);
    const glm::vec3 gap = out.OnSegment - out.OnBox;
    out.DistanceSquared = glm::dot(gap, gap);
    return out;
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 d = b - a;
    const float len2 = glm::dot(d, d);
    // A segment of no length is a point; this avoids dividing by zero.
    if (len2 < 1e-12f) return a;
    return a + d * std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
}

void ClosestSegmentSegment(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1, float& s, float& t) {
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    // Segments shrunk to points, as spheres have, are handled first because the general case
    // divides by both squared lengths.
    if (a <= eps && e <= eps) {
        s = t = 0.0f;
        return;
    }
    if (a <= eps) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = glm::dot(d1, r);
    if (e <= eps) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    // denom is zero for parallel segments, where no single s is best, so the search starts from
    // the middle.
    s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.5f;
    t = (b * s + f) / e;
    // t was solved for the s above. Once t is clamped to an end that s is no longer the best, so
    // it is solved again for that end.
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

bool SlabInterval(glm::vec3 origin, glm::vec3 direction, const Aabb& box, float& tEnter, float& tExit,
                  int& enterAxis) {
    tEnter = -std::numeric_limits<float>::max();
    tExit = std::numeric_limits<float>::max();
    enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A line parallel to this slab is either always between its planes or never, and dividing
        // would overflow.
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < box.Min[i] || origin[i] > box.Max[i]) return false;
            continue;
        }
        const float inv = 1.0f / direction[i];
        float t0 = (box.Min[i] - origin[i]) * inv;
        float t1 = (box.Max[i] - origin[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The line is in the box only once it has entered all slabs, so the latest entry gives the
        // distance and the face.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    return true;
}

std::optional<RayHit> RayBox(glm::vec3 origin, glm::vec3 direction, const Aabb& box, float maxDistance) {
    float tEnter, tExit;
    int axis;
    if (!SlabInterval(origin, direction, box, tEnter, tExit, axis)) return std::nullopt;
    // A negative entry means the ray starts inside the box or has it behind.
    if (axis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
    RayHit hit;
    hit.Distance = tEnter;
    hit.Normal[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
    return hit;
}

namespace {
std::optional<float> RaySphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 center, float radius) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return std::nullopt;  // inside
    // Outside the sphere and not approaching its centre, so it cannot be hit.
    if (b > 0.0f) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The nearer root. From 5 away, aimed at the centre with radius 1: b = -5, c = 24, disc = 1,
    // so the distance is 4.
    return -b - std::sqrt(disc);
}
}  // namespace

std::optional<RayHit> RayRoundedSegment(glm::vec3 origin, glm::vec3 direction, const RoundedSegment& shape,
                                        float maxDistance) {
    const glm::vec3 onCore = ClosestOnSegment(shape.A, shape.B, origin);
    if (glm::distance(onCore, origin) <= shape.Radius) return std::nullopt;
    float best = std::numeric_limits<float>::max();
    for (glm::vec3 c : {shape.A, shape.B}) {
        if (auto t = RaySphere(origin, direction, c, shape.Radius)) best = std::min(best, *t);
    }
    // The cylinder between the caps.
    const glm::vec3 axis = shape.B - shape.A;
    const float len2 = glm::dot(axis, axis);
    if (len2 > 1e-12f) {
        const glm::vec3 ax = axis / std::sqrt(len2);
        const glm::vec3 m = origin - shape.A;
        // Removing the part along the axis leaves a ray against a circle, solved as a * t^2 + 2 *
        // b * t + c = 0. A ray along the axis has a near zero and can only meet the caps.
        const glm::vec3 dPerp = direction - ax * glm::dot(direction, ax);
        const glm::vec3 mPerp = m - ax * glm::dot(m, ax);
        const float a = glm::dot(dPerp, dPerp);
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - shape.Radius * shape.Radius;
        const float disc = b * b - a * c;
        if (a > 1e-12f && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            // The cylinder is endless in that equation, so hits beyond either end are dropped;
            // comparing squares spares a root.
            const float along = glm::dot(m + direction * t, ax);
            if (t >= 0.0f && along >= 0.0f && along * along <= len2) best = std::min(best, t);
        }
    }
    if (best > maxDistance || best < 0.0f) return std::nullopt;
    RayHit hit;
    hit.Distance = best;
    const glm::vec3 p = origin + direction * best;
    // The nearest core point gives the outward direction on caps and cylinder alike.
    hit.Normal = glm::normalize(p - ClosestOnSegment(shape.A, shape.B, p));
    return hit;
}

}  // namespace Engine::Geometry
