/*
 * Keeps only non-empty cells in a hash map under packed coordinates, so a missing key reads as
 * empty.
 */
#include "engine/physics/CellShapeGrid.h"

namespace Engine {

std::uint64_t CellShapeGrid::Key(glm::ivec3 c) {
    // 21 bits per axis: a million cells either side of the origin.
    const auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0x1FFFFFu); };
    // Masking maps negative values too: -1 becomes 0x1FFFFF. Cells 2^21 apart on one axis would
    // share a key.
    return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
}

void CellShapeGrid::Set(glm::ivec3 cell, const CellShape& shape) {
    if (shape.IsEmpty()) {
        Clear(cell);
    } else {
        _cells[Key(cell)] = shape;
    }
}

void CellShapeGrid::FillBox(glm::ivec3 min, glm::ivec3 max) {
    // Both ends are included; a min above max fills nothing.
    for (int y = min.y; y <= max.y; ++y) {
        for (int z = min.z; z <= max.z; ++z) {
            for (int x = min.x; x <= max.x; ++x) SetFull({x, y, z});
        }
    }
}

CellShape CellShapeGrid::ShapeAt(glm::ivec3 cell) const {
    auto it = _cells.find(Key(cell));
    return it == _cells.end() ? CellShape::Empty() : it->second;
}

}  // namespace Engine
