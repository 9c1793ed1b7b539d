#pragma once
#include <unordered_map>
#include <vector>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/types/Voxel.h"

namespace Voxel {

// A voxel of a tree or plant that belongs to a chunk other than the one
// being painted: it lands when that chunk exists.
struct PendingVoxel {
    int index = 0;
    VoxelCell cell{};
    bool onlyIfEmpty = true;
};
using PendingMap = std::unordered_map<ChunkKey, std::vector<PendingVoxel>, ChunkKeyHash>;

}  // namespace Voxel
