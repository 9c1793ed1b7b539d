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
// their own passes; equal neighbouring faces merge into one quad. Thread-safe
// (one mesher per thread: it keeps scratch).
class ChunkMesher {
public:
    explicit ChunkMesher(std::shared_ptr<const MeshTypeTable> types) : _types(std::move(types)) {}
    ChunkMesh Build(const MeshInput& input);
    // The bit planes the mesher reads of one chunk's cells (bits of MeshTypeTable::Bits).
    static void MakePlanes(const ChunkVoxels& voxels, const MeshTypeTable& types, ChunkBitPlanes& out);

    static constexpr int P = ChunkSize + 2;  // padded edge: the chunk and one cell of each neighbour
    static constexpr int PaddedVolume = P * P * P;

private:
    // The visible faces of one pass as bit masks. A face direction's faces lie
    // in 16 slices along its normal; each slice has 16 rows of 16 bits:
    //   x faces: slice x, row z, bit y;  y faces: slice y, row z, bit x;
    //   z faces: slice z, row y, bit x.
    // A merged quad's width runs along the bits, its height along the rows.
    // Writing a pass merges every bit away, so the masks are clear again
    // for the next chunk.
    struct PassFaces {
        std::array<std::array<std::array<std::uint16_t, ChunkSize>, ChunkSize>, 6> rows{};
        std::array<std::uint16_t, 6> slices{};  // per direction, a bit per slice holding faces
        void Add(int face, int x, int y, int z);
    };
    enum class FaceKind { Plain, Water, Outline };

    // The padded rows of the bit planes from the chunk's and its neighbours' planes.
    void ReadRows(const MeshInput& input);
    // Types and bits of every padded cell, for block light only.
    void GatherCells();
    [[nodiscard]] VoxelCell PaddedCell(int px, int py, int pz) const;
    // The visible faces of every pass, from the rows of the bit planes.
    void FindFaces(const ChunkVoxels& centre);
    // The faces of a cell that is neither an occluding block nor water
    // (glass, leaves, slabs, plants, outline voxels), one by one.
    void AddCellFaces(const ChunkVoxels& centre, int x, int y, int z);
    // Each write below puts quads into `_out` from index `at` and returns
    // the index after the last one.
    void WritePass(Engine::MeshPass pass, const ChunkVoxels& centre, Engine::FaceMesh& mesh);
    template <FaceKind Kind>
    std::size_t WriteDirections(PassFaces& faces, const ChunkVoxels& centre);
    template <int F, FaceKind Kind>
    std::size_t WriteSlices(PassFaces& faces, const ChunkVoxels& centre, std::size_t at);
    // One face's words before merging: everything but its size.
    template <int F, FaceKind Kind>
    Engine::ChunkFace FaceAt(int x, int y, int z, const VoxelCell& cell) const;
    // Greedy rectangles over one slice's masks (the faces in `_slice`).
    template <int F>
    std::size_t MergeSlice(std::array<std::uint16_t, ChunkSize>& rows, std::uint32_t usedRows, std::size_t at);
    std::size_t WritePlants(Engine::MeshPass pass, const ChunkVoxels& centre, std::size_t at);
    void ComputeSky();
    void ComputeBlockLight();
    // The AO neighbourhood bits (see FaceTables) in front of a face.
    template <int F>
    unsigned Neighbourhood(int fx, int fy, int fz) const;
    // Sky light of padded cell (px, py, pz): open sky above the highest
    // occluder of the column; below it the light fades with depth, and a
    // neighbouring open column lets some in sideways.
    static int ColumnLight(int top, int py) { return py > top ? 15 : std::max(2, 15 - 2 * (top - py + 1)); }
    static constexpr int TopsEdge = P + 2;  // the column tops with a border of columns covered to the sky
    std::uint32_t SkyAt(int px, int py, int pz) const {
        const std::int8_t* top = &_tops[static_cast<std::size_t>((px + 1) + TopsEdge * (pz + 1))];
        if (py > *top) return 15;
        const int side = std::min(std::min(top[-1], top[1]), std::min(top[-TopsEdge], top[TopsEdge]));
        return static_cast<std::uint32_t>(std::max(ColumnLight(*top, py), ColumnLight(side, py) - 2));
    }

    std::shared_ptr<const MeshTypeTable> _types;
    std::array<const ChunkVoxels*, 27> _chunks{};  // the input's chunks while building
    std::array<std::shared_ptr<const ChunkBitPlanes>, 27> _planes;
    std::array<VoxelTypeId, PaddedVolume> _type{};       // filled for block light only
    std::array<std::uint8_t, PaddedVolume> _cellBits{};  // the same: the type's bits per padded cell, Wet set per cell
    // Padded rows (z + P·y), bit x set when the cell ...
    std::array<std::uint32_t, P * P> _occRow{};      // occludes
    std::array<std::uint32_t, P * P> _shadeRow{};    // darkens corners
    std::array<std::uint32_t, P * P> _wetRow{};      // is water, or a plant holding a water level (when the chunk has some)
    std::array<std::uint32_t, P * P> _outlineRow{};  // is an outline voxel (when the chunk has some)
    // The chunk's own rows (z + 16·y), bit x set when the cell ...
    const std::uint16_t* _drawnRows = nullptr;  // is drawn at all
    const std::uint16_t* _waterRows = nullptr;  // is water
    std::uint8_t _centreBits = 0;               // OR of the chunk's cell bits
    std::array<std::int8_t, TopsEdge * TopsEdge> _tops{};  // highest occluding padded y per column, -1 none
    std::array<std::uint8_t, PaddedVolume> _blockLight{};
    std::vector<int> _lightQueue;
    bool _hasBlockLight = false;
    std::uint8_t _allBits = 0;  // OR of every padded cell's bits
    std::array<PassFaces, static_cast<std::size_t>(Engine::MeshPass::Count)> _faces;
    struct PlantCell {
        std::uint16_t local;
        Engine::MeshPass pass;
    };
    std::array<PlantCell, ChunkVolume> _plants{};  // the crossed plants
    int _plantCount = 0;
    // One slice's faces by (row, bit) while merging.
    std::array<Engine::ChunkFace, ChunkSize * ChunkSize> _slice;
    // The pass being written; grown when a chunk needs more, never shrunk,
    // so writing neither allocates nor clears.
    std::vector<Engine::ChunkFace> _out = std::vector<Engine::ChunkFace>(4096);
};

}  // namespace Voxel
