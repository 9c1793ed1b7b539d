#pragma once
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "voxel/storage/ChunkBitPlanes.h"
#include "voxel/storage/ChunkCoords.h"
#include "voxel/types/Voxel.h"

namespace Voxel {

// The 16³ cells of a chunk. A chunk of one value throughout (air above the
// land, rock deep below) keeps that single value until it is written to,
// which keeps the average loaded chunk far below the 32 KB of a full one.
class ChunkVoxels {
public:
    explicit ChunkVoxels(VoxelCell fill = EmptyCell) : _fill(fill) {}
    // A copy takes the cells; its bit planes are made again when asked for.
    ChunkVoxels(const ChunkVoxels& other) : _fill(other._fill), _cells(other._cells) {}
    ChunkVoxels& operator=(const ChunkVoxels& other);

    [[nodiscard]] const VoxelCell& Get(int index) const { return _cells.empty() ? _fill : _cells[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const VoxelCell& Get(int x, int y, int z) const { return Get(VoxelIndex(x, y, z)); }
    void Set(int index, const VoxelCell& cell);
    // Writable cells (expands a uniform chunk). Ask again after the planes
    // were read: the call is what marks them out of date.
    std::span<VoxelCell> Cells();
    [[nodiscard]] std::span<const VoxelCell> CellsIfExpanded() const { return _cells; }

    [[nodiscard]] bool IsUniform() const { return _cells.empty(); }
    [[nodiscard]] const VoxelCell& Fill() const { return _fill; }
    // Collapses to the uniform form when every cell is equal.
    void Compact();
    [[nodiscard]] bool AllEmpty() const;
    [[nodiscard]] std::size_t MemoryBytes() const;

    // The bit planes of these cells for one bit table, made by `make` the
    // first time they are asked for since the last write and kept until the
    // next; null for a uniform chunk, whose fill says it all. Safe to call
    // from several readers of a snapshot at once.
    template <class Make>
    [[nodiscard]] std::shared_ptr<const ChunkBitPlanes> Planes(const void* source, Make&& make) const {
        if (_cells.empty()) return nullptr;
        std::lock_guard lock(_planesMutex);
        if (!_planes || _planes->source != source) {
            auto planes = std::make_shared<ChunkBitPlanes>();
            make(*planes);
            planes->source = source;
            _planes = std::move(planes);
        }
        return _planes;
    }

private:
    // Writes come only while no reader holds the cells (snapshots are
    // copied before a write). The lock orders the drop after a worker's
    // last build of the planes, which the share count alone does not.
    void PlanesChanged() {
        std::lock_guard lock(_planesMutex);
        _planes.reset();
    }

    VoxelCell _fill;
    std::vector<VoxelCell> _cells;  // empty, or ChunkVolume cells
    mutable std::mutex _planesMutex;
    mutable std::shared_ptr<const ChunkBitPlanes> _planes;
};

using ChunkVoxelsPtr = std::shared_ptr<ChunkVoxels>;
using ChunkVoxelsView = std::shared_ptr<const ChunkVoxels>;

}  // namespace Voxel
