#pragma once
#include <cstdint>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/storage/ChunkVoxels.h"

namespace Voxel {

enum class ChunkState : std::uint8_t {
    Absent,     // not in memory
    Generated,  // voxels filled (generated or loaded from the store)
    Meshed,     // a mesh is built and waits to be handed to the renderer
    Rendered    // the renderer holds its current mesh
};

// One 16³ chunk. Owned by the world on the main thread, except while a fresh
// chunk is being painted by the generator on the generation thread (it is not
// in the world yet then). Meshing workers read snapshots of the cells: a
// write while a snapshot is out copies the cells first.
class VoxelChunk {
public:
    explicit VoxelChunk(ChunkKey key, ChunkVoxelsPtr voxels = nullptr);

    [[nodiscard]] const ChunkKey& Key() const { return _key; }
    // Centre (cx, cy, cz): the chunk spans cx-8 .. cx+7 on each axis.
    [[nodiscard]] glm::dvec3 Position() const { return _key.Centre(); }
    [[nodiscard]] glm::ivec3 MinCell() const { return _key.MinCell(); }

    [[nodiscard]] const VoxelCell& Get(int index) const { return _voxels->Get(index); }
    [[nodiscard]] const VoxelCell& Get(int x, int y, int z) const { return _voxels->Get(x, y, z); }
    void Set(int index, const VoxelCell& cell);
    void Set(int index, VoxelTypeId type, std::uint8_t opacity, std::uint8_t flags = 0, Color32 tint = White) {
        Set(index, VoxelCell{type, opacity, flags, tint});
    }
    // Direct, writable access for the terrain painter (copies shared cells
    // first and counts as an edit, so reads go through Voxels()).
    ChunkVoxels& EditVoxels();
    [[nodiscard]] const ChunkVoxels& Voxels() const { return *_voxels; }
    // A read-only snapshot for a worker; stays valid whatever the chunk does next.
    [[nodiscard]] ChunkVoxelsView Snapshot() const { return _voxels; }
    void ReplaceVoxels(ChunkVoxelsPtr voxels);

    [[nodiscard]] ChunkState State() const { return _state; }
    void SetState(ChunkState state) {
        _state = state;
        if (state == ChunkState::Rendered) _shown = true;
    }
    // Rendered at least once since it was loaded: the renderer holds a mesh
    // of it, one edit old at most while a new mesh is on its way.
    [[nodiscard]] bool Shown() const { return _shown; }
    [[nodiscard]] bool IsAboveSurface() const { return _aboveSurface; }
    void SetAboveSurface(bool above) { _aboveSurface = above; }
    [[nodiscard]] bool IsModified() const { return _modified; }
    void SetModified(bool modified) { _modified = modified; }

    // Bumped by every change; a mesh built from an older revision is stale.
    [[nodiscard]] std::uint32_t Revision() const { return _revision; }
    void Touch() { ++_revision; }
    [[nodiscard]] bool NeedsMesh() const { return _needsMesh; }
    void SetNeedsMesh(bool v) { _needsMesh = v; }
    [[nodiscard]] bool MeshInFlight() const { return _meshInFlight; }
    void SetMeshInFlight(bool v) { _meshInFlight = v; }

private:
    void MakeUnique();

    ChunkKey _key;
    ChunkVoxelsPtr _voxels;
    ChunkState _state = ChunkState::Absent;
    bool _aboveSurface = false;
    bool _modified = false;
    bool _needsMesh = true;
    bool _meshInFlight = false;
    bool _shown = false;
    std::uint32_t _revision = 0;
};

}  // namespace Voxel
