#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/physics/VoxelShapeSource.h"

namespace Engine {

// A sparse grid of cell shapes: a voxel collider's source for small worlds,
// tools and benchmarks that have no voxel engine behind them.
class CellShapeGrid : public VoxelShapeSource {
public:
    void Set(glm::ivec3 cell, const CellShape& shape);
    void SetFull(glm::ivec3 cell) { Set(cell, CellShape::Full()); }
    void Clear(glm::ivec3 cell) { _cells.erase(Key(cell)); }
    // Fills the inclusive box [min, max] with full cells.
    void FillBox(glm::ivec3 min, glm::ivec3 max);

    CellShape ShapeAt(glm::ivec3 cell) const override;
    [[nodiscard]] std::size_t CellCount() const { return _cells.size(); }

private:
    static std::uint64_t Key(glm::ivec3 c);
    std::unordered_map<std::uint64_t, CellShape> _cells;
};

}  // namespace Engine
