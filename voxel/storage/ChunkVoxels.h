#pragma once
#include <memory>
#include <span>
#include <vector>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/types/Voxel.h"

namespace Voxel {

// The 16³ cells of a chunk. A chunk of one value throughout (air above the
// land, rock deep below) keeps that single value until it is written to,
// which keeps the average loaded chunk far below the 32 KB of a full one.
class ChunkVoxels {
public:
    explicit ChunkVoxels(VoxelCell fill = EmptyCell) : _fill(fill) {}

    [[nodiscard]] const VoxelCell& Get(int index) const { return _cells.empty() ? _fill : _cells[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const VoxelCell& Get(int x, int y, int z) const { return Get(VoxelIndex(x, y, z)); }
    void Set(int index, const VoxelCell& cell);
    // Writable cells (expands a uniform chunk).
    std::span<VoxelCell> Cells();
    [[nodiscard]] std::span<const VoxelCell> CellsIfExpanded() const { return _cells; }

    [[nodiscard]] bool IsUniform() const { return _cells.empty(); }
    [[nodiscard]] const VoxelCell& Fill() const { return _fill; }
    // Collapses to the uniform form when every cell is equal.
    void Compact();
    [[nodiscard]] bool AllEmpty() const;
    [[nodiscard]] std::size_t MemoryBytes() const { return sizeof(*this) + _cells.capacity() * sizeof(VoxelCell); }

private:
    VoxelCell _fill;
    std::vector<VoxelCell> _cells;  // empty, or ChunkVolume cells
};

using ChunkVoxelsPtr = std::shared_ptr<ChunkVoxels>;
using ChunkVoxelsView = std::shared_ptr<const ChunkVoxels>;

}  // namespace Voxel
