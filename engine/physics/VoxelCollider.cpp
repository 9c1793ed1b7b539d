/*
 * Answers collision queries against a grid of unit cells, each empty, full or made of partial
 * boxes, which a source supplies. Queries subtract the object's position to get grid coordinates,
 * so its rotation and scale play no part. Piece and overlap queries copy their region into a
 * buffer with Load and read it through Loaded, while a ray asks the source cell by cell. The
 * buffer is shared, so its cells hold only until the next Load.
 */
#include "engine/physics/VoxelCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/CellIndex.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// A region this large means a runaway query; it is cut to keep a step bounded.
constexpr int MaxRegionCells = 64 * 64 * 64;

glm::ivec3 FloorCell(glm::vec3 p) {
    return {FloorToCellIndex(p.x), FloorToCellIndex(p.y), FloorToCellIndex(p.z)};
}

Geometry::Aabb CellBoxBounds(glm::ivec3 cell, const CellBox& box) {
    const glm::vec3 base(cell);
    return {base + box.Min, base + box.Max};
}

const CellShape kEmpty{};

}  // namespace

glm::vec3 VoxelCollider::Origin() const { return GetTransform().Position(); }

glm::ivec3 VoxelCollider::CellAt(glm::vec3 worldPoint) const { return FloorCell(worldPoint - Origin()); }

// The collider doesn't know how far its cells extend, so the bounds take in practically everything
// and the world's bounds test lets it through. A quarter of the float maximum leaves room to
// subtract the two corners without overflow.
Geometry::Aabb VoxelCollider::WorldBounds() const {
    const float big = std::numeric_limits<float>::max() * 0.25f;
    return {glm::vec3(-big), glm::vec3(big)};
}

// Both corners are inclusive, so 2 to 4 is three cells. Without a source, or for an empty region
// or one above 262144 cells, it returns false and keeps the previous region; callers then find
// nothing.
bool VoxelCollider::Load(glm::ivec3 min, glm::ivec3 max) const {
    if (!_source) return false;
    const glm::ivec3 size = max - min + 1;
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return false;
    // Multiplied in 64 bits, because a runaway region of 2000 cells a side would already overflow
    // an int.
    const long long count = static_cast<long long>(size.x) * size.y * size.z;
    if (count > MaxRegionCells) return false;
    _cells.resize(static_cast<std::size_t>(count));
    _source->ShapesIn(min, max, _cells);
    _loadedMin = min;
    _loadedSize = size;
    return true;
}

// Cells outside the loaded region read as kEmpty, so callers need no range check of their own.
const CellShape& VoxelCollider::Loaded(glm::ivec3 cell) const {
    const glm::ivec3 l = cell - _loadedMin;
    if (l.x < 0 || l.y < 0 || l.z < 0 || l.x >= _loadedSize.x || l.y >= _loadedSize.y || l.z >= _loadedSize.z)
        return kEmpty;
    // x runs fastest, then z, then y, and the source has to fill the buffer in this order. With
    // size (4, 3, 5), offset (1, 2, 3) is entry 1 + 4 * (3 + 5 * 2) = 53.
    return _cells[static_cast<std::size_t>(l.x + _loadedSize.x * (l.z + _loadedSize.z * l.y))];
}

// Adds one piece for each box in the region's cells and marks the faces covered by full
// neighbours. Those hidden faces are what a shape sliding over a flat floor could otherwise catch
// on.
void VoxelCollider::GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) {
    const glm::vec3 origin = Origin();
    const glm::ivec3 lo = FloorCell(region.Min - origin), hi = FloorCell(region.Max - origin);
    // One cell of margin: the neighbours decide which faces are open.
    if (!Load(lo - 1, hi + 1)) return;
    // The order sets the bit numbers used below: twice the axis for the low side, one more for the
    // high side, so the top face is bit 3.
    static constexpr glm::ivec3 kNeighbours[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 cell{x, y, z};
                const CellShape& shape = Loaded(cell);
                if (shape.IsEmpty()) continue;
                std::uint8_t fullNeighbours = 0;
                for (int f = 0; f < 6; ++f) {
                    if (Loaded(cell + kNeighbours[f]).IsFull()) fullNeighbours |= static_cast<std::uint8_t>(1u << f);
                }
                auto add = [&](const CellBox& box) {
                    CollisionPiece p;
                    p.PieceKind = CollisionPiece::Kind::Box;
                    const Geometry::Aabb local = CellBoxBounds(cell, box);
                    p.Box = {local.Min + origin, local.Max + origin};
                    // A face is closed only where it lies on the cell wall next to a full cell.
                    std::uint8_t blocked = 0;
                    // A slab filling the lower half of its cell keeps its top open even under a
                    // full cell, since its Max.y of 0.5 does not reach the wall.
                    for (int axis = 0; axis < 3; ++axis) {
                        if (box.Min[axis] <= 0.0f) blocked |= fullNeighbours & (1u << (axis * 2));
                        if (box.Max[axis] >= 1.0f) blocked |= fullNeighbours & (1u << (axis * 2 + 1));
                    }
                    p.BlockedFaces = blocked;
                    p.Owner = this;
                    out.push_back(p);
                };
                if (shape.IsFull()) {
                    add(CellBox{});
                } else {
                    for (const CellBox& box : shape.PartialBoxes()) add(box);
                }
            }
        }
    }
}

// Works in grid coordinates on the cells that the sphere's bounding cube reaches. Distances are
// compared squared, which saves a square root per box.
bool VoxelCollider::OverlapsSphere(glm::vec3 center, float radius) const {
    const glm::vec3 local = center - Origin();
    const glm::ivec3 lo = FloorCell(local - radius), hi = FloorCell(local + radius);
    if (!Load(lo, hi)) return false;
    for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x) {
                const CellShape& shape = Loaded({x, y, z});
                if (shape.IsEmpty()) continue;
                if (shape.IsFull()) {
                    if (Geometry::DistanceSquaredPointBox(local, CellBoxBounds({x, y, z}, CellBox{})) <= radius * radius)
                        return true;
                    continue;
                }
                for (const CellBox& box : shape.PartialBoxes()) {
                    if (Geometry::DistanceSquaredPointBox(local, CellBoxBounds({x, y, z}, box)) <= radius * radius)
                        return true;
                }
            }
        }
    }
    return false;
}

// The comparison is strict, so a box standing exactly on top of a block does not overlap it.
bool VoxelCollider::OverlapsBox(const Geometry::Aabb& box) const {
    const glm::vec3 origin = Origin();
    const Geometry::Aabb local{box.Min - origin, box.Max - origin};
    const glm::ivec3 lo = FloorCell(local.Min), hi = FloorCell(local.Max);
    if (!Load(lo, hi)) return false;
    for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x) {
                const CellShape& shape = Loaded({x, y, z});
                if (shape.IsEmpty()) continue;
                if (shape.IsFull()) {
                    if (Geometry::AabbsOverlapStrictly(local, CellBoxBounds({x, y, z}, CellBox{}))) return true;
                    continue;
                }
                for (const CellBox& b : shape.PartialBoxes()) {
                    if (Geometry::AabbsOverlapStrictly(local, CellBoxBounds({x, y, z}, b))) return true;
                }
            }
        }
    }
    return false;
}

// Walks from cell to cell along the ray, so the cost grows with the cells crossed and the first
// hit found is the nearest. Distances are multiples of direction, which must have unit length if
// they are to be in world units.
std::optional<RaycastHit> VoxelCollider::CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
    if (!_source) return std::nullopt;
    const glm::vec3 base = Origin();
    const glm::vec3 o = origin - base;
    constexpr float eps = 1e-5f;

    glm::ivec3 cell = FloorCell(o);
    glm::ivec3 step{0};
    // Per axis, tMax is the ray distance to the next cell wall and tDelta the distance between
    // walls. An axis the ray doesn't move along keeps the maximum, so its wall is never chosen
    // before a real one.
    glm::vec3 tMax(std::numeric_limits<float>::max());
    glm::vec3 tDelta(std::numeric_limits<float>::max());
    for (int i = 0; i < 3; ++i) {
        if (direction[i] > 0.0f) {
            step[i] = 1;
            tDelta[i] = 1.0f / direction[i];
            // From x = 2.25 with direction.x = 0.5, the wall at 3 is 1.5 away and the following
            // ones are 2 apart.
            tMax[i] = (static_cast<float>(cell[i] + 1) - o[i]) * tDelta[i];
        } else if (direction[i] < 0.0f) {
            step[i] = -1;
            tDelta[i] = -1.0f / direction[i];
            tMax[i] = (o[i] - static_cast<float>(cell[i])) * tDelta[i];
        }
    }

    // A ray that starts inside solid passes through it and only hits a face it
    // meets from outside, as with a surface mesh.
    bool inside = false;
    {
        const CellShape& first = _source->ShapeAt(cell);
        if (first.IsFull()) {
            inside = true;
        } else {
            for (const CellBox& box : first.PartialBoxes()) {
                if (CellBoxBounds(cell, box).Contains(o)) inside = true;
            }
        }
    }

    // tCell0 and tCell1 are where the ray enters and leaves the current cell. enterAxis is the
    // axis of the wall just crossed, and -1 in the starting cell, where none has been.
    float tCell0 = 0.0f;
    int enterAxis = -1;
    while (tCell0 <= maxDistance) {
        const float tCell1 = std::min({tMax.x, tMax.y, tMax.z});
        const CellShape shape = _source->ShapeAt(cell);
        std::optional<RaycastHit> hit;
        if (shape.IsFull()) {
            if (!inside && enterAxis >= 0) {
                RaycastHit h;
                h.Distance = tCell0;
                // The face hit is the wall just crossed, so the normal points back along the step:
                // a ray going towards +x gets (-1, 0, 0).
                h.Normal[enterAxis] = static_cast<float>(-step[enterAxis]);
                hit = h;
            }
        } else if (shape.IsEmpty()) {
            // The ray has come out of the solid it started in, so the next face counts as a hit.
            inside = false;
        } else {
            float tFree = tCell0;
            // Moves tFree to where the solid around the ray ends. Boxes come in no set order, so
            // the passes repeat until none extends it: stretches 0 to 0.3 and 0.3 to 0.6 move it
            // from 0 to 0.6 either way round.
            if (inside) {
                for (bool grew = true; grew;) {
                    grew = false;
                    for (const CellBox& box : shape.PartialBoxes()) {
                        float a, b;
                        int axis;
                        if (Geometry::SlabInterval(o, direction, CellBoxBounds(cell, box), a, b, axis) &&
                            a <= tFree + eps && b > tFree + eps) {
                            tFree = b;
                            grew = true;
                        }
                    }
                }
                // Solid up to the far wall means the ray is still inside when it enters the next
                // cell.
                inside = tFree >= tCell1 - eps;
            }
            if (!inside) {
                for (const CellBox& box : shape.PartialBoxes()) {
                    float a, b;
                    int axis;
                    if (!Geometry::SlabInterval(o, direction, CellBoxBounds(cell, box), a, b, axis)) continue;
                    // Passes over boxes that end before the ray is free, begin beyond this cell,
                    // or have no entry face ahead of the start. The nearest of the others wins.
                    if (b <= tFree + eps || a > tCell1 + eps || a < 0.0f || axis < 0) continue;
                    if (hit && hit->Distance <= a) continue;
                    RaycastHit h;
                    h.Distance = a;
                    h.Normal[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
                    hit = h;
                }
            }
        }
        if (hit) {
            // The cell may begin within maxDistance while the box in it lies beyond.
            if (hit->Distance > maxDistance) return std::nullopt;
            hit->Point = origin + direction * hit->Distance;
            hit->Cell = cell;
            return hit;
        }
        // Next cell along the ray.
        int axis = 0;
        if (tMax.y < tMax[axis]) axis = 1;
        if (tMax.z < tMax[axis]) axis = 2;
        // Reached by a ray without direction: all its tMax values are still the maximum and there
        // is no next cell.
        if (step[axis] == 0) break;
        cell[axis] += step[axis];
        tCell0 = tMax[axis];
        tMax[axis] += tDelta[axis];
        enterAxis = axis;
    }
    return std::nullopt;
}

}  // namespace Engine
