#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

#include "voxel/world/VoxelWorld.h"

namespace Voxel {
namespace {
constexpr float MaxRayDistance = 1000.0f;

// Where a ray that is inside the cell from tEnter to tExit first reaches the
// filled part of a partial block. A partial block spans the whole cell on x
// and z, so only its bottom and top planes can be met inside the cell.
struct PartEntry {
    double t = 0.0;
    bool throughPlane = false;  // false: through the face the ray entered the cell by
    double planeY = 0.0;
};

std::optional<PartEntry> EnterPart(const VoxelType& type, int cellY, double originY, double dirY, double tEnter,
                                   double tExit) {
    const double bottom = cellY + static_cast<double>(type.ShapeBottom());
    const double top = cellY + static_cast<double>(type.ShapeTop());
    if (dirY == 0.0) {
        // Level rays: like whole cells, the bottom belongs to the part and the top does not.
        if (originY >= bottom && originY < top) return PartEntry{tEnter, false, 0.0};
        return std::nullopt;
    }
    const double tBottom = (bottom - originY) / dirY;
    const double tTop = (top - originY) / dirY;
    const double tIn = std::min(tBottom, tTop), tOut = std::max(tBottom, tTop);
    const double start = std::max(tEnter, tIn), end = std::min(tExit, tOut);
    if (start >= end) return std::nullopt;  // misses it, or only grazes an edge
    if (tIn <= tEnter) return PartEntry{tEnter, false, 0.0};
    return PartEntry{tIn, true, dirY < 0.0 ? top : bottom};
}
}  // namespace

VoxelHitInfo VoxelWorld::FillHit(const glm::ivec3& cell, const VoxelCell& v, const glm::dvec3& point, const glm::vec3& normal,
                                 float distance) const {
    VoxelHitInfo hit;
    hit.hit = true;
    hit.point = point;
    hit.distance = distance;
    hit.voxelIndex = LocalIndex(cell);
    hit.chunk = ChunkKey::OfCell(cell);
    hit.voxelPosition = cell;
    hit.voxelCenter = glm::dvec3(cell) + glm::dvec3(0.5);
    hit.normal = normal;
    hit.voxel = v;
    hit.type = &_types.Get(v.Type);
    return hit;
}

// Walks the cells along the ray (Amanatides and Woo) in double precision,
// so casts far from the origin stay exact. A half slab is hit where the ray
// meets its filled half; a ray through the empty half passes on.
bool VoxelWorld::RayCast(const Ray& ray, VoxelHitInfo& hitInfo, float maxDistance, int minOpacity, ColliderId ignoreCollider,
                         Engine::LayerMask layerMask) const {
    assert(_mainThread.IsCurrent());
    hitInfo = VoxelHitInfo{};
    // A ray that is not finite points nowhere (and has no cell to start in).
    const double sum = ray.Origin.x + ray.Origin.y + ray.Origin.z + ray.Direction.x + ray.Direction.y + ray.Direction.z;
    if (!std::isfinite(sum) || !std::isfinite(maxDistance)) return false;
    const float limit = maxDistance > 0.0f ? std::min(maxDistance, MaxRayDistance) : MaxRayDistance;
    const double len = std::sqrt(double(ray.Direction.x) * ray.Direction.x + double(ray.Direction.y) * ray.Direction.y +
                                 double(ray.Direction.z) * ray.Direction.z);
    if (len <= 0.0) return false;
    const glm::dvec3 dir = glm::dvec3(ray.Direction) / len;

    glm::ivec3 cell = FloorToCell(ray.Origin);
    glm::ivec3 step{dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0), dir.y > 0 ? 1 : (dir.y < 0 ? -1 : 0), dir.z > 0 ? 1 : (dir.z < 0 ? -1 : 0)};
    const double inf = std::numeric_limits<double>::infinity();
    glm::dvec3 tDelta{step.x ? std::abs(1.0 / dir.x) : inf, step.y ? std::abs(1.0 / dir.y) : inf, step.z ? std::abs(1.0 / dir.z) : inf};
    auto firstBoundary = [&](int axis) {
        if (!step[axis]) return inf;
        const double o = ray.Origin[axis];
        const double next = step[axis] > 0 ? std::floor(o) + 1.0 : std::floor(o);
        return (next - o) / dir[axis];
    };
    glm::dvec3 tMax{firstBoundary(0), firstBoundary(1), firstBoundary(2)};

    const VoxelChunk* chunk = nullptr;
    ChunkKey chunkKey{};
    bool haveChunk = false;
    double t = 0.0;
    glm::vec3 normal{0.0f};
    // The face normal when starting inside a voxel: against the ray.
    {
        int major = 0;
        for (int a = 1; a < 3; ++a)
            if (std::abs(dir[a]) > std::abs(dir[major])) major = a;
        normal[major] = static_cast<float>(-step[major]);
    }
    bool found = false;
    while (t <= limit) {
        const ChunkKey key = ChunkKey::OfCell(cell);
        if (!haveChunk || !(key == chunkKey)) {
            chunk = GetChunk(key);
            chunkKey = key;
            haveChunk = true;
        }
        if (chunk) {
            const VoxelCell& v = chunk->Get(LocalIndex(cell));
            if (v.HasContent() && v.Opacity >= minOpacity) {
                const VoxelType& type = _types.Get(v.Type);
                if (type.IsInvisible()) {
                    // passes through
                } else if (type.Shape == VoxelShape::Full) {
                    hitInfo = FillHit(cell, v, ray.Origin + dir * t, normal, static_cast<float>(t));
                    found = true;
                    break;
                } else if (const auto part = EnterPart(type, cell.y, ray.Origin.y, dir.y, t, std::min({tMax.x, tMax.y, tMax.z}));
                           part && part->t <= limit) {
                    glm::dvec3 point = ray.Origin + dir * part->t;
                    glm::vec3 partNormal = normal;
                    if (part->throughPlane) {
                        point.y = part->planeY;
                        partNormal = {0.0f, dir.y < 0.0 ? 1.0f : -1.0f, 0.0f};
                    }
                    hitInfo = FillHit(cell, v, point, partNormal, static_cast<float>(part->t));
                    found = true;
                    break;
                }
            }
        }
        int axis = 0;
        if (tMax.y < tMax[axis]) axis = 1;
        if (tMax.z < tMax[axis]) axis = 2;
        t = tMax[axis];
        tMax[axis] += tDelta[axis];
        cell[axis] += step[axis];
        normal = glm::vec3(0.0f);
        normal[axis] = static_cast<float>(-step[axis]);
    }

    if (_physics) {
        const float reach = found ? hitInfo.distance : limit;
        if (auto c = _physics->RayCast(Ray{ray.Origin, glm::vec3(dir)}, reach, ignoreCollider, layerMask);
            c && (!found || c->distance < hitInfo.distance)) {
            hitInfo = VoxelHitInfo{};
            hitInfo.hit = true;
            hitInfo.collider = c->collider;
            hitInfo.point = c->point;
            hitInfo.normal = c->normal;
            hitInfo.distance = c->distance;
            return true;
        }
    }
    return found;
}

VoxelHitInfo VoxelWorld::RayHit(const Ray& ray, int damage, float maxDistance, int damageRadius) {
    assert(_mainThread.IsCurrent());
    VoxelHitInfo hit;
    // Water (opacity 2) is passed through; anything denser takes the hit.
    if (!RayCast(ray, hit, maxDistance, 3) || !hit.OnVoxel()) return VoxelHitInfo{};
    VoxelDamage(hit.voxelCenter, damage, true);
    // Radius 1 is the voxel hit alone; a larger radius also damages the
    // cells nearer than it, less the farther they are.
    if (damageRadius > 1) {
        const int r = damageRadius;
        for (int dy = -r; dy <= r; ++dy)
            for (int dz = -r; dz <= r; ++dz)
                for (int dx = -r; dx <= r; ++dx) {
                    if (dx == 0 && dy == 0 && dz == 0) continue;
                    const double d = std::sqrt(double(dx * dx + dy * dy + dz * dz));
                    if (d >= r) continue;
                    const int falloff = static_cast<int>(damage * (1.0 - d / r));
                    if (falloff <= 0) continue;
                    const glm::dvec3 p = hit.voxelCenter + glm::dvec3(dx, dy, dz);
                    const VoxelCell v = GetCell(FloorToCell(p));
                    if (v.HasContent() && !TypeOf(v).IsWater() && !TypeOf(v).ForAutoBuilding) VoxelDamage(p, falloff, false);
                }
    }
    return hit;
}

}  // namespace Voxel
