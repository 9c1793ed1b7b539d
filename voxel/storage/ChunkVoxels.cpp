/*
 * Holds a chunk's cells either as one fill value or as an array of 4096, with an empty array
 * marking the first form, and drops the cached bit planes whenever the cells may change.
 */
#include "voxel/storage/ChunkVoxels.h"

#include <algorithm>

namespace Voxel {

ChunkVoxels& ChunkVoxels::operator=(const ChunkVoxels& other) {
    if (this != &other) {
        _fill = other._fill;
        _cells = other._cells;
        PlanesChanged();
    }
    return *this;
}

void ChunkVoxels::Set(int index, const VoxelCell& cell) {
    PlanesChanged();
    if (_cells.empty()) {
        // Writing the fill value into a uniform chunk changes nothing, so the array is not
        // allocated for it.
        if (cell == _fill) return;
        _cells.assign(ChunkVolume, _fill);
    }
    _cells[static_cast<std::size_t>(index)] = cell;
}

std::span<VoxelCell> ChunkVoxels::Cells() {
    PlanesChanged();
    if (_cells.empty()) _cells.assign(ChunkVolume, _fill);
    return _cells;
}

void ChunkVoxels::Compact() {
    if (_cells.empty()) return;
    const VoxelCell first = _cells.front();
    if (std::all_of(_cells.begin(), _cells.end(), [&](const VoxelCell& c) { return c == first; })) {
        _fill = first;
        PlanesChanged();
        _cells.clear();
        // clear() alone keeps the capacity, which MemoryBytes would still count.
        _cells.shrink_to_fit();
    }
}

std::size_t ChunkVoxels::MemoryBytes() const {
    std::lock_guard lock(_planesMutex);  // a meshing worker may be making the planes
    return sizeof(*this) + _cells.capacity() * sizeof(VoxelCell) + (_planes ? sizeof(ChunkBitPlanes) : 0);
}

bool ChunkVoxels::AllEmpty() const {
    if (_cells.empty()) return _fill.IsEmpty();
    return std::all_of(_cells.begin(), _cells.end(), [](const VoxelCell& c) { return c.IsEmpty(); });
}

}  // namespace Voxel
