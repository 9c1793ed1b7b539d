/*
 * Converts between model cells and world offsets in quarter turns about the vertical axis, and
 * builds and tests the boxes that placed buildings fill. The two rotation switches undo each
 * other, so a change to a case in one needs the matching change in the other.
 */
#include "game/state/BuildingGeometry.h"

#include <algorithm>
#include <cmath>

namespace Brickvale {

glm::ivec3 LocalToWorldOffset(glm::ivec3 local, int rotation) {
    switch (rotation) {
        case 90: return {local.z, local.y, -local.x};
        case 180: return {-local.x, local.y, -local.z};
        case 270: return {-local.z, local.y, local.x};
        default: return local;
    }
}

// The result is not clamped to the model, so a cell outside the building gives negative or too
// large coordinates.
glm::ivec3 WorldToLocal(glm::vec3 cell, glm::vec3 origin, int rotation) {
    const int fx = static_cast<int>(std::floor(cell.x - origin.x));
    const int fz = static_cast<int>(std::floor(cell.z - origin.z));
    const int ly = static_cast<int>(std::floor(cell.y)) - static_cast<int>(std::floor(origin.y));
    switch (rotation) {
        case 90: return {-fz, ly, fx};
        case 180: return {-fx, ly, -fz};
        case 270: return {fz, ly, -fx};
        default: return {fx, ly, fz};
    }
}

bool Footprint::Contains(glm::vec3 p) const {
    return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y && p.z >= Min.z && p.z <= Max.z;
}

// A 3 x 2 (x, z) model at x 10, z 10 turned by 90 has extent (2, -3), so the box spans x 10 to 12
// and z 7 to 10.
Footprint FootprintOf(glm::vec3 origin, glm::ivec3 size, int rotation) {
    const glm::ivec3 extent = LocalToWorldOffset({size.x, 0, size.z}, rotation);
    const float farX = origin.x + static_cast<float>(extent.x);
    const float farZ = origin.z + static_cast<float>(extent.z);
    Footprint box;
    box.Min = {std::min(origin.x, farX), origin.y, std::min(origin.z, farZ)};
    box.Max = {std::max(origin.x, farX), origin.y + static_cast<float>(size.y), std::max(origin.z, farZ)};
    return box;
}

bool Overlaps(const Footprint& a, const Footprint& b) {
    return a.Max.x >= b.Min.x && b.Max.x >= a.Min.x && a.Max.z >= b.Min.z && b.Max.z >= a.Min.z &&
           a.Max.y >= b.Min.y && a.Min.y <= b.Max.y;
}

}  // namespace Brickvale
