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
        std::array<std::array<std::uint16_t, ChunkSize>, 6> rowBits{};  // per slice, a bit per row holding faces
        void Add(int face, int x, int y, int z);
        // The faces of one row of cells (bit x = cell x of padded row `row`)
        // that show where `hide` (padded rows) does not cover them.
        [[gnu::always_inline]] inline void AddRow(std::uint32_t cells, const std::uint32_t* hide, int row, int y, int z);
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
    struct FaceSource;
    // A face of the slice being merged: its words 1 to 3 (see ChunkFace) and
    // the axes it may merge along (bit 0 along the bits, bit 1 along the
    // rows; equal faces have equal axes), two to a 64-bit word so faces
    // compare in two steps.
    struct SliceFace {
        std::uint64_t lightTint = 0;  // word 1 | word 2 << 32
        std::uint64_t lookAlong = 0;  // word 3 | axes << 32
        static SliceFace Of(std::uint32_t light, std::uint32_t tint, std::uint32_t look, std::uint32_t along) {
            return {light | std::uint64_t{tint} << 32, look | std::uint64_t{along} << 32};
        }
        [[nodiscard]] std::uint32_t Along() const { return static_cast<std::uint32_t>(lookAlong >> 32); }
    };
    static std::uint32_t Same(const SliceFace& a, const SliceFace& b) {
        return ((a.lightTint ^ b.lightTint) | (a.lookAlong ^ b.lookAlong)) == 0 ? 1u : 0u;
    }
    template <FaceKind Kind>
    std::size_t WriteDirections(PassFaces& faces, const FaceSource& src);
    // One direction's faces, slice by slice: every face's words into
    // `_slice`, with bits for the faces equal to their neighbours, then
    // merged.
    using SliceBits = std::array<std::uint64_t, 4>;  // a slice's 16 rows, four to a word
    template <int F, FaceKind Kind>
    std::size_t WriteSlices(PassFaces& faces, const FaceSource& src, std::size_t at);
    // The face at bit a of row b of a slice, before merging.
    template <int F, FaceKind Kind>
    SliceFace FaceAt(const FaceSource& src, int slice, int b, int a) const;
    // One face from its AO neighbourhood bits (see FaceTables) and sky light.
    template <int F, FaceKind Kind>
    static SliceFace FaceWords(const FaceSource& src, int x, int y, int z, VoxelCell cell, unsigned around,
                               std::uint32_t sky);
    // Rows of faces all alike, each worked out once: taken out of `todo`,
    // their bits in `right` and `up` set; returns a bit per such row.
    template <int F, FaceKind Kind>
    std::uint32_t AlikeRows(const FaceSource& src, const std::array<std::uint16_t, ChunkSize>& rows, std::uint32_t used,
                            int slice, SliceBits& todo, SliceBits& right, SliceBits& up);
    template <FaceKind Kind>
    static bool AlikeCells(const FaceSource& src, int cellRow, std::uint32_t row, int y, int z);
    // Quads of one slice's faces (in `_slice`): single cells, then greedy
    // rectangles of equal ones. Leaves the rows clear.
    template <int F>
    std::size_t MergeSlice(std::array<std::uint16_t, ChunkSize>& rows, const SliceBits& all, const SliceBits& right,
                           const SliceBits& up, int slice, std::size_t at);
    std::size_t WritePlants(Engine::MeshPass pass, const ChunkVoxels& centre, std::size_t at);
    void ComputeSky();
    void ComputeBlockLight();
    // Sky light of padded cell (px, py, pz): open sky above the highest
    // occluder of the column; below it the light fades with depth, and a
    // neighbouring open column lets some in sideways.
    static constexpr int OpenStride = P + 2;  // open rows per layer: z from -1 to 18
    static constexpr std::size_t OpenAt(int py, int pz) { return static_cast<std::size_t>((pz + 1) + OpenStride * py); }
    std::uint32_t SkyAt(int px, int py, int pz) const {
        const std::uint32_t* open = &_openRow[OpenAt(py, pz)];
        if ((open[0] >> px) & 1u) return 15;
        return ShadedSky(px, py, pz);
    }
    // Below the highest occluder of its column the light fades with the
    // depth; the neighbouring column with the lowest top lets some in.
    static int ColumnLight(int top, int py) { return py > top ? 15 : std::max(2, 15 - 2 * (top - py + 1)); }
    [[nodiscard]] std::uint32_t ShadedSky(int px, int py, int pz) const {
        const std::int8_t* top = &_tops[static_cast<std::size_t>((px + 1) + TopsStride * (pz + 1))];
        const int side = std::min(std::min(top[-1], top[1]), std::min(top[-TopsStride], top[TopsStride]));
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
    std::array<std::uint32_t, P * P> _shadeAcross{};  // the same turned: row pz + P·px, bit py
    std::array<std::uint32_t, P * P> _wetRow{};      // is water, or a plant holding a water level (when the chunk has some)
    std::array<std::uint32_t, P * P> _outlineRow{};  // is an outline voxel (when the chunk has some)
    // The chunk's own rows (z + 16·y), bit x set when the cell ...
    const std::uint16_t* _drawnRows = nullptr;  // is drawn at all
    const std::uint16_t* _waterRows = nullptr;  // is water
    std::uint8_t _centreBits = 0;               // OR of the chunk's cell bits
    // Padded rows (OpenAt) with one more layer above the grid, bit x set when
    // no occluder lies in the cell's column at or above it: open to the sky.
    // The rows just outside the grid stay clear: columns outside count as
    // covered to the sky, which lets no light in sideways.
    std::array<std::uint32_t, OpenStride * (P + 1)> _openRow{};
    // The highest occluding padded y per column (px + 1 + TopsStride·(pz + 1)),
    // -1 for none, with a border of columns covered to the sky.
    static constexpr int TopsStride = P + 2;
    std::array<std::int8_t, TopsStride * TopsStride> _tops{};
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
    // One slice's faces by (row, bit) while merging, after a row of padding;
    // for the greedy rectangles, per row a bit per face equal to the next one
    // in the row, and to the one in the next row.
    std::array<SliceFace, ChunkSize * (ChunkSize + 1)> _slice{};
    std::array<std::uint16_t, ChunkSize> _sameRight{};
    std::array<std::uint16_t, ChunkSize> _sameUp{};
    // The pass being written; grown when a chunk needs more, never shrunk,
    // so writing neither allocates nor clears.
    std::vector<Engine::ChunkFace> _out = std::vector<Engine::ChunkFace>(4096);
};

}  // namespace Voxel
