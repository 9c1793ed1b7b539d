#pragma once
#include <glm/vec3.hpp>

namespace Brickvale {

// Model cell (lx, ly, lz) of a building placed with `rotation` degrees (0, 90,
// 180 or 270; anything else counts as 0) gives the offset (dx, ly, dz) from
// the record's origin.
glm::ivec3 LocalToWorldOffset(glm::ivec3 local, int rotation);
// The inverse: the model cell of a world cell, for a record at `origin`.
glm::ivec3 WorldToLocal(glm::vec3 cell, glm::vec3 origin, int rotation);

// An axis-aligned box with inclusive bounds on every axis.
struct Footprint {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    [[nodiscard]] bool Contains(glm::vec3 p) const;
};

// The box of a model of size `size` at `origin` turned by `rotation` degrees.
// It is one cell larger than the model on the far side of each axis.
Footprint FootprintOf(glm::vec3 origin, glm::ivec3 size, int rotation);
// Whether the two boxes overlap; touching faces count.
bool Overlaps(const Footprint& a, const Footprint& b);

}  // namespace Brickvale
