#include "voxel/storage/ChunkVoxels.h"

#include <algorithm>

namespace Voxel {

void ChunkVoxels::Set(int index, const VoxelCell& cell) {
    if (_cells.empty()) {
        if (cell == _fill) return;
        _cells.assign(ChunkVolume, _fill);
    }
    _cells[static_cast<std::size_t>(index)] = cell;
}

std::span<VoxelCell> ChunkVoxels::Cells() {
    if (_cells.empty()) _cells.assign(ChunkVolume, _fill);
    return _cells;
}

void ChunkVoxels::Compact() {
    if (_cells.empty()) return;
    const VoxelCell first = _cells.front();
    if (std::all_of(_cells.begin(), _cells.end(), [&](const VoxelCell& c) { return c == first; })) {
        _fill = first;
        _cells.clear();
        _cells.shrink_to_fit();
    }
}

bool ChunkVoxels::AllEmpty() const {
    if (_cells.empty()) return _fill.IsEmpty();
    return std::all_of(_cells.begin(), _cells.end(), [](const VoxelCell& c) { return c.IsEmpty(); });
}

}  // namespace Voxel
