#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// A block of unit cells, each solid or not, copied out of whatever world the
// game has so a worker can build from it. Index (x-Min.x) + Size.x*((z-Min.z) + Size.z*(y-Min.y)).
struct SolidCells {
    glm::ivec3 Min{0};
    glm::ivec3 Size{0};
    std::vector<std::uint8_t> Solid;

    [[nodiscard]] bool At(int x, int y, int z) const {
        x -= Min.x;
        y -= Min.y;
        z -= Min.z;
        if (x < 0 || y < 0 || z < 0 || x >= Size.x || y >= Size.y || z >= Size.z) return false;
        return Solid[static_cast<std::size_t>(x + Size.x * (z + Size.z * y))] != 0;
    }
};

// Where a navigation mesh reads its cells from: called on the main thread,
// it fills `out` (already sized to the box) with 1 for every cell a walker
// can stand on or bump into.
class NavCellSource {
public:
    virtual ~NavCellSource() = default;
    virtual void ReadSolidCells(SolidCells& out) const = 0;
};

}  // namespace Engine
