/*
 * Puts copy-on-write and a revision count round a chunk's shared cells, so edits leave snapshots
 * untouched.
 */
#include "voxel/storage/VoxelChunk.h"

namespace Voxel {

VoxelChunk::VoxelChunk(ChunkKey key, ChunkVoxelsPtr voxels)
    : _key(key), _voxels(voxels ? std::move(voxels) : std::make_shared<ChunkVoxels>()) {}

void VoxelChunk::MakeUnique() {
    // A worker may hold a snapshot: never write under it.
    if (_voxels.use_count() > 1) _voxels = std::make_shared<ChunkVoxels>(*_voxels);
}

void VoxelChunk::Set(int index, const VoxelCell& cell) {
    // An equal cell leaves the revision alone, so a mesh in flight stays current.
    if (_voxels->Get(index) == cell) return;
    MakeUnique();
    _voxels->Set(index, cell);
    ++_revision;
}

ChunkVoxels& VoxelChunk::EditVoxels() {
    MakeUnique();
    ++_revision;
    return *_voxels;
}

void VoxelChunk::ReplaceVoxels(ChunkVoxelsPtr voxels) {
    // No MakeUnique here: snapshots keep the old cells alive themselves.
    _voxels = voxels ? std::move(voxels) : std::make_shared<ChunkVoxels>();
    ++_revision;
}

}  // namespace Voxel
