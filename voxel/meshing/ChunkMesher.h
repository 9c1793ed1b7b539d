#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "voxel/meshing/ChunkMesh.h"
#include "voxel/meshing/MeshTypeTable.h"
#include "voxel/storage/ChunkVoxels.h"

namespace Voxel {

// A chunk and its 26 neighbours, as read-only snapshots (null = empty).
struct MeshInput {
    ChunkKey key{};
    std::array<ChunkVoxelsView, 27> chunks;  // index (dx+1) + 3·(dy+1) + 9·(dz+1)
    static constexpr int CentreSlot = 13;
    static constexpr int Slot(int dx, int dy, int dz) { return (dx + 1) + 3 * (dy + 1) + 9 * (dz + 1); }
};

// Builds the meshes of a chunk: faces hidden by neighbours (across chunk
// borders too) are culled (half slabs hide nothing); plants standing in water
// get the water drawn around them; corners get ambient occlusion; faces carry sky
// and block light; opaque, cut-out, plant, water and outline voxels go to
// their own passes. Thread-safe (one mesher per thread: it keeps scratch).
class ChunkMesher {
public:
    explicit ChunkMesher(std::shared_ptr<const MeshTypeTable> types)
        : _types(std::move(types)), _faces(static_cast<std::size_t>(Engine::MeshPass::Count)) {}
    ChunkMesh Build(const MeshInput& input);

    static constexpr int P = ChunkSize + 2;  // padded edge: the chunk and one cell of each neighbour
    static constexpr int PaddedVolume = P * P * P;

private:
    // The cells showing one face direction (6 = crossed plant) in one pass.
    static constexpr int FaceKinds = 7;
    struct FaceList {
        std::array<std::uint16_t, ChunkVolume> cells;
        int count = 0;
        void Add(int cell) { cells[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(cell); }
    };
    using FaceLists = std::array<FaceList, FaceKinds>;
    void Gather(const MeshInput& input);
    void FindFaces();
    // Faces of one pass are packed into `_out` and then copied out once, so
    // the result vectors are never zero-filled.
    void WriteQuads(const ChunkVoxels& centre, ChunkMesh& mesh);
    // Plain: a pass without water or outline voxels (opaque, cut-out).
    // Merge: runs of equal faces become one quad (the opaque pass).
    template <int F, bool Plain, bool Merge>
    void WriteFaces(const FaceList& cells, const ChunkVoxels& centre, bool waterPass);
    template <bool Plain, bool Merge>
    void WritePass(const FaceLists& lists, const ChunkVoxels& centre, bool waterPass);
    void WritePlants(const FaceList& cells, const ChunkVoxels& centre);
    // Greedy merging of the single-cell faces of one direction put in `_grid`.
    template <int F>
    void MergeGrid();
    void ComputeSky();
    void ComputeBlockLight();
    // Sky light of padded cell (px, py, pz): open sky above the highest
    // occluder of the column; below it the light fades with depth, and a
    // neighbouring open column lets some in sideways.
    static int ColumnLight(int top, int py) { return py > top ? 15 : std::max(2, 15 - 2 * (top - py + 1)); }
    std::uint8_t SkyAt(int px, int py, int pz) const {
        const auto column = static_cast<std::size_t>(px + P * pz);
        const int own = ColumnLight(_columnTop[column], py);
        if (own == 15) return 15;
        return static_cast<std::uint8_t>(std::max(own, ColumnLight(_sideTop[column], py) - 2));
    }

    std::shared_ptr<const MeshTypeTable> _types;
    std::array<VoxelTypeId, PaddedVolume> _type{};
    std::array<std::uint8_t, PaddedVolume> _cellBits{};  // the type's bits per padded cell, Wet set per cell
    std::array<std::uint32_t, P * P> _occRow{};          // per padded row (z + P·y): bit x set when the cell occludes
    std::array<std::uint32_t, P * P> _waterRow{};        // per padded row: bit x set for water
    std::array<std::uint32_t, P * P> _wetRow{};          // water, or a plant holding a water level
    std::array<std::uint32_t, P * P> _fullRow{};         // per padded row: bit x set when the cell is drawn
    std::array<std::int8_t, P * P> _columnTop{};         // highest occluding padded y per column, -1 none
    std::array<std::int8_t, P * P> _sideTop{};           // the lowest of that among the column's four neighbours
    std::array<std::uint8_t, PaddedVolume> _blockLight{};
    bool _hasBlockLight = false;
    std::uint8_t _allBits = 0;  // OR of every padded cell's bits
    // Visible faces (local cell indices) per pass and face direction.
    std::vector<FaceLists> _faces;  // per pass; on the heap, they are large
    std::vector<Engine::ChunkFace> _out;  // the pass being written
    // One direction's faces by (slice along the normal, b, a) before merging,
    // with a bit per a for the cells holding one.
    std::vector<Engine::ChunkFace> _grid = std::vector<Engine::ChunkFace>(ChunkVolume);
    std::array<std::uint16_t, ChunkSize * ChunkSize> _gridRows{};
    std::array<std::uint16_t, ChunkSize> _gridSliceRows{};  // per slice, a bit per row holding faces
    std::uint16_t _gridSlices = 0;                          // a bit per slice holding faces
};

}  // namespace Voxel
