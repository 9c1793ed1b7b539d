#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <span>

namespace Engine {

// An axis-aligned box inside one cell, in cell units: (0,0,0) is the cell's
// low corner and (1,1,1) its high corner. A lower half slab is {{0,0,0},{1,0.5,1}}.
struct CellBox {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{1.0f};
};

// What one cell of a voxel world is to the physics: nothing, a full cube, or a
// few boxes (slabs, stairs, fences). Water and plants are Empty.
struct CellShape {
    enum class Kind : std::uint8_t { Empty, Full, Partial };
    static constexpr std::size_t MaxBoxes = 4;

    Kind ShapeKind = Kind::Empty;
    std::uint8_t BoxCount = 0;
    std::array<CellBox, MaxBoxes> Boxes{};

    static CellShape Empty() { return {}; }
    static CellShape Full() {
        CellShape s;
        s.ShapeKind = Kind::Full;
        return s;
    }
    // Boxes beyond MaxBoxes are dropped; an empty list is an empty cell.
    static CellShape Partial(std::initializer_list<CellBox> boxes) {
        CellShape s;
        for (const CellBox& b : boxes) {
            if (s.BoxCount == MaxBoxes) break;
            s.Boxes[s.BoxCount++] = b;
        }
        s.ShapeKind = s.BoxCount > 0 ? Kind::Partial : Kind::Empty;
        return s;
    }

    [[nodiscard]] bool IsEmpty() const { return ShapeKind == Kind::Empty; }
    [[nodiscard]] bool IsFull() const { return ShapeKind == Kind::Full; }
    std::span<const CellBox> PartialBoxes() const { return {Boxes.data(), BoxCount}; }
};

// The voxel world as the physics sees it: cell (x, y, z) covers the unit cube
// from (x, y, z) to (x+1, y+1, z+1) in the collider's own space (the
// VoxelCollider's object position is the world position of cell 0's low corner,
// so an origin shift moves that object). Cells of chunks that are not loaded
// answer Empty. Called on the main thread during physics steps and queries.
class VoxelShapeSource {
public:
    virtual ~VoxelShapeSource() = default;

    virtual CellShape ShapeAt(glm::ivec3 cell) const = 0;

    // Every cell of the inclusive box [min, max], x fastest, then z, then y
    // (index (x-min.x) + sx*((z-min.z) + sz*(y-min.y))). out holds exactly the
    // box's cell count. Override when a whole region is cheaper to answer.
    virtual void ShapesIn(glm::ivec3 min, glm::ivec3 max, std::span<CellShape> out) const {
        std::size_t i = 0;
        for (int y = min.y; y <= max.y; ++y) {
            for (int z = min.z; z <= max.z; ++z) {
                for (int x = min.x; x <= max.x; ++x) out[i++] = ShapeAt({x, y, z});
            }
        }
    }
};

}  // namespace Engine
