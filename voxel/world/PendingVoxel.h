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

// Leaves one part per cell, the one that would be there after all of them
// landed in order: the first, unless a later one overwrites what it finds
// (or the first is empty).
void FoldRepeatedParts(std::vector<PendingVoxel>& parts);

}  // namespace Voxel
