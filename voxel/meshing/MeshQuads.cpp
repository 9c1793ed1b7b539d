#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "voxel/meshing/ChunkMesher.h"
#include "voxel/meshing/FaceTables.h"

// Turns the visible-face masks into packed quads: each face's words, then
// greedy rectangles of equal faces.
namespace Voxel {
namespace {

using Engine::MeshPass;
using namespace FaceTables;

std::uint32_t WithAlpha(Color32 c, std::uint8_t alpha) {
    return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
}

// Word 0 of a single-cell face (see ChunkFace for the layout).
constexpr std::uint32_t CellWord(int x, int y, int z, int direction) {
    return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 7 | static_cast<std::uint32_t>(z) << 14 |
           static_cast<std::uint32_t>(direction) << 29;
}

constexpr std::uint32_t WidthShift = 21, HeightShift = 25;

// 16 rows of 16 bits as four 64-bit words, row b at bit 16·(b % 4) of word b / 4.
static_assert(std::endian::native == std::endian::little, "rows are read four at a time");
inline std::array<std::uint64_t, 4> ToBits(const std::array<std::uint16_t, ChunkSize>& rows) {
    std::array<std::uint64_t, 4> bits;
    std::memcpy(bits.data(), rows.data(), sizeof bits);
    return bits;
}
inline void FromBits(const std::array<std::uint64_t, 4>& bits, std::array<std::uint16_t, ChunkSize>& rows) {
    std::memcpy(rows.data(), bits.data(), sizeof bits);
}


}  // namespace

// Everything the face loop reads, in locals, so the stores of the faces do
// not make the compiler load them again.
struct ChunkMesher::FaceSource {
    const VoxelCell* cells;  // the chunk's cells; a uniform chunk reads its fill at every index
    int indexMask;
    const FaceLook* looks;
    std::size_t lookCount;
    std::size_t waterLook;           // the look of water around a plant standing in it
    const std::uint32_t* shade;      // padded shade rows
    const std::uint32_t* shadeAcross;  // the same turned (row pz + P·px, bit py)
    const std::uint32_t* open;       // open-sky rows (OpenAt)
    const std::uint8_t* blockLight;  // padded, or null
    const std::uint32_t* wet;        // padded wet rows
    const std::uint16_t* water;      // the chunk's water rows
};

// Whether the cells of a row's faces are all equal (and, for water, all
// water or all plants in it, and all covered or none), so their faces are.
template <ChunkMesher::FaceKind Kind>
inline bool ChunkMesher::AlikeCells(const FaceSource& src, int cellRow, std::uint32_t row, int y, int z) {
    auto bitsOf = [](const VoxelCell& c) {
        std::uint64_t v;
        std::memcpy(&v, &c, sizeof v);
        return v;
    };
    auto cellAt = [&](int x) { return bitsOf(src.cells[(cellRow + x) & src.indexMask]); };
    const std::uint64_t first = cellAt(__builtin_ctz(row));
    std::uint64_t differ = 0;
    for (std::uint32_t m = row; m; m &= m - 1) differ |= cellAt(__builtin_ctz(m)) ^ first;
    if (differ) return false;
    if constexpr (Kind == FaceKind::Water) {
        const std::uint32_t water = src.water[z + ChunkSize * y] & row;
        const std::uint32_t covered = (src.wet[(z + 1) + P * (y + 2)] >> 1) & row;
        return (water == 0 || water == row) && (covered == 0 || covered == row);
    }
    return true;
}

// Inlined into every slice loop: a call per face costs more than the words.
template <int F, ChunkMesher::FaceKind Kind>
[[gnu::always_inline]] inline ChunkMesher::SliceFace ChunkMesher::FaceWords(const FaceSource& src, int x, int y, int z,
                                                                            VoxelCell cell, unsigned around,
                                                                            std::uint32_t sky) {
    constexpr auto& n = Normal[F];
    // A side face not filling its cell (a slab, shallow water) stacks with
    // no other: up runs along the first tangent of x faces and the second of
    // z faces.
    constexpr std::uint32_t Upright = F < 2 ? 1u : F > 3 ? 2u : 0u;
    const std::uint32_t blk =
        src.blockLight ? src.blockLight[(x + 1 + n[0]) + P * (z + 1 + n[2]) + PP * (y + 1 + n[1])] : 0u;
    const std::uint32_t shading = Shading[F][around];
    std::uint32_t light = (shading & 0x1FFu) | sky << 9 | blk << 13;
    std::uint32_t along = shading >> FlatShift;
    if constexpr (Kind == FaceKind::Plain) {
        const FaceLook& look = src.looks[cell.Type < src.lookCount ? cell.Type : 0];
        if (Upright && !look.fillsCell) along &= ~Upright;
        return SliceFace::Of(light, cell.Tint != White ? cell.Tint : look.tint, look.faceWords[F], along);
    } else {
        // A water face of a plant cell is drawn with the water's look.
        const bool plantInWater = Kind == FaceKind::Water && !((src.water[z + ChunkSize * y] >> x) & 1u);
        const FaceLook& look = src.looks[plantInWater ? src.waterLook : cell.Type < src.lookCount ? cell.Type : 0];
        const Color32 baseTint = cell.Tint != White && !plantInWater ? cell.Tint : look.tint;
        std::uint32_t tint = baseTint, word = look.faceWords[F];
        bool fills = look.fillsCell;
        if (look.water) {
            const std::uint32_t level = cell.WaterLevel();
            const bool covered = (src.wet[(z + 1) + P * (y + 2)] >> (x + 1)) & 1u;
            const std::uint32_t top = covered ? 30u : 2u * std::max(1u, level);
            word = (word & 0xFFFFu) | top << 21;  // from the floor
            fills = top == 30;
            tint = WithAlpha(baseTint, std::min<std::uint8_t>(static_cast<std::uint8_t>(baseTint >> 24), 200));
            light |= (F == 2 || !covered ? level : 0u) << 17;
        }
        if (look.outline) {
            tint = WithAlpha(baseTint, 110);
            light |= 1u << 21;
        }
        if (Upright && !fills) along &= ~Upright;
        return SliceFace::Of(light, tint, word, along);
    }
}

template <int F, ChunkMesher::FaceKind Kind>
[[gnu::always_inline]] inline ChunkMesher::SliceFace ChunkMesher::FaceAt(const FaceSource& src, int slice, int b,
                                                                         int a) const {
    constexpr auto& n = Normal[F];
    const int x = F < 2 ? slice : a;
    const int y = F < 2 ? a : F < 4 ? slice : b;
    const int z = F < 4 ? b : slice;
    const int fx = x + 1 + n[0], fy = y + 1 + n[1], fz = z + 1 + n[2];
    unsigned around;
    if constexpr (F < 2) {
        // The first tangent, y, runs along the turned rows: three bits from
        // each of three rows around the front cell's (the second is z).
        const std::uint32_t* s = src.shadeAcross + fz + P * fx;
        around = ((s[-1] >> y) & 7u) | ((s[0] >> y) & 7u) << 3 | ((s[1] >> y) & 7u) << 6;
    } else {
        const std::uint32_t* s = src.shade + fz + P * fy;
        // The first tangent is x, along the rows: three bits from each of
        // three rows around the front cell's (the second tangent is z for y
        // faces, y for z faces).
        constexpr int Step = F < 4 ? 1 : P;
        around = ((s[-Step] >> x) & 7u) | ((s[0] >> x) & 7u) << 3 | ((s[Step] >> x) & 7u) << 6;
    }
    const std::uint32_t sky = ((src.open[OpenAt(fy, fz)] >> fx) & 1u) ? 15u : ShadedSky(fx, fy, fz);
    return FaceWords<F, Kind>(src, x, y, z, src.cells[VoxelIndex(x, y, z) & src.indexMask], around, sky);
}

template <int F, ChunkMesher::FaceKind Kind>
std::size_t ChunkMesher::WriteSlices(PassFaces& faces, const FaceSource& source, std::size_t at) {
    const FaceSource src = source;  // a copy the compiler keeps in registers
    SliceFace* grid = _slice.data() + ChunkSize;  // row -1 pads the comparisons of row 0
    auto& rowBits = faces.rowBits[F];
    for (int slice = 0; slice < ChunkSize; ++slice) {
        const std::uint32_t used = rowBits[static_cast<std::size_t>(slice)];
        if (!used) continue;
        rowBits[static_cast<std::size_t>(slice)] = 0;
        auto& rows = faces.rows[F][static_cast<std::size_t>(slice)];
        // The slice's faces as one run of 256 bits, (b, a) at bit 16·b + a,
        // with a bit per face equal to the one before it in its row and to
        // the one below it (compared with whatever is there: the masks drop
        // the empty ones).
        const SliceBits all = ToBits(rows);
        SliceBits todo = all, right{}, up{};
        std::uint32_t alikeRows = 0;
        if constexpr (Kind == FaceKind::Water && F >= 2) alikeRows = AlikeRows<F, Kind>(src, rows, used, slice, todo, right, up);
        for (std::size_t w = 0; w < 4; ++w) {
            for (std::uint64_t m = todo[w]; m; m &= m - 1) {
                const int bit = __builtin_ctzll(m);
                const int index = static_cast<int>(64 * w) + bit;
                SliceFace* slot = grid + index;
                *slot = FaceAt<F, Kind>(src, slice, index >> 4, index & 15);
                right[w] |= std::uint64_t{Same(slot[-1], *slot)} << bit;
                up[w] |= std::uint64_t{Same(slot[-ChunkSize], *slot)} << bit;
            }
        }
        // Rows of alike faces above faces worked out one by one.
        for (std::uint32_t r = alikeRows & (used << 1) & ~(alikeRows << 1); r; r &= r - 1) {
            const int b = __builtin_ctz(r);
            for (std::uint32_t m = rows[static_cast<std::size_t>(b)] & rows[static_cast<std::size_t>(b - 1)]; m; m &= m - 1) {
                const int index = ChunkSize * b + __builtin_ctz(m);
                up[static_cast<std::size_t>(index >> 6)] |= std::uint64_t{Same(grid[index - ChunkSize], grid[index])}
                                                            << (index & 63);
            }
        }
        at = MergeSlice<F>(rows, all, right, up, slice, at);
    }
    return at;
}

template <int F, ChunkMesher::FaceKind Kind>
std::uint32_t ChunkMesher::AlikeRows(const FaceSource& src, const std::array<std::uint16_t, ChunkSize>& rows,
                                     std::uint32_t used, int slice, SliceBits& todo, SliceBits& right, SliceBits& up) {
    // A row of faces that nothing darkens, open to the sky, of cells all
    // alike (a lake) is one face all along: worked out once.
    constexpr auto& n = Normal[F];
    SliceFace* grid = _slice.data() + ChunkSize;
    std::uint32_t alike = 0;
    SliceFace below{};
    for (std::uint32_t r = used; r; r &= r - 1) {
        const int b = __builtin_ctz(r);
        const std::uint32_t row = rows[static_cast<std::size_t>(b)];
        const int y = F < 4 ? slice : b, z = F < 4 ? b : slice;
        const int fy = y + 1 + n[1], fz = z + 1 + n[2];
        constexpr int Step = F < 4 ? 1 : P;
        const std::uint32_t* s = src.shade + fz + P * fy;
        const std::uint32_t near = s[-Step] | s[0] | s[Step];
        const std::uint32_t shaded = near | near >> 1 | near >> 2;
        const std::uint32_t open = src.open[OpenAt(fy, fz)] >> 1;
        const int cellRow = VoxelIndex(0, y, z);
        if (src.blockLight || (row & shaded) || (row & open) != row || !AlikeCells<Kind>(src, cellRow, row, y, z)) continue;
        const int x0 = __builtin_ctz(row);
        const SliceFace face = FaceWords<F, Kind>(src, x0, y, z, src.cells[(cellRow + x0) & src.indexMask], 0, 15);
        for (std::uint32_t m = row; m; m &= m - 1) grid[ChunkSize * b + __builtin_ctz(m)] = face;
        const auto w = static_cast<std::size_t>(b >> 2);
        const int shift = 16 * (b & 3);
        todo[w] &= ~(std::uint64_t{row} << shift);
        right[w] |= std::uint64_t{row} << shift;
        if (b > 0 && ((alike >> (b - 1)) & 1u) && Same(below, face)) up[w] |= std::uint64_t{row} << shift;
        alike |= 1u << b;
        below = face;
    }
    return alike;
}

template <int F>
std::size_t ChunkMesher::MergeSlice(std::array<std::uint16_t, ChunkSize>& rows, const SliceBits& all,
                                    const SliceBits& right, const SliceBits& up, int slice, std::size_t at) {
    // A slice holds at most 256 quads.
    if (_out.size() < at + ChunkSize * ChunkSize) _out.resize(std::max(2 * _out.size(), at + ChunkSize * ChunkSize));
    const SliceFace* grid = _slice.data() + ChunkSize;
    Engine::ChunkFace* out = _out.data() + at;
    // Position bits of the face at bit a of row b of the slice.
    constexpr int AShift = F < 2 ? 7 : 0, BShift = F < 4 ? 14 : 7, SliceShift = F < 2 ? 0 : F < 4 ? 7 : 14;
    const std::uint32_t sliceWord = static_cast<std::uint32_t>(slice) << SliceShift | static_cast<std::uint32_t>(F) << 29;
    auto emit = [&out, grid, sliceWord](int index, std::uint32_t size) {
        const SliceFace& face = grid[index];
        out->words = {sliceWord | static_cast<std::uint32_t>(index & 15) << AShift |
                          static_cast<std::uint32_t>(index >> 4) << BShift | size,
                      static_cast<std::uint32_t>(face.lightTint), static_cast<std::uint32_t>(face.lightTint >> 32),
                      static_cast<std::uint32_t>(face.lookAlong)};
        ++out;
    };
    // Per face: equal to the next one in its row, to the one below, to the one above.
    constexpr std::uint64_t NotLast = 0x7FFF7FFF7FFF7FFFull;  // the last bit of each row
    SliceBits sameRight, sameDown, sameUp, rest;
    std::uint64_t anySame = 0;
    for (std::size_t w = 0; w < 4; ++w) {
        sameRight[w] = (right[w] >> 1) & all[w] & (all[w] >> 1) & NotLast;
        const std::uint64_t below = all[w] << 16 | (w > 0 ? all[w - 1] >> 48 : 0u);
        sameDown[w] = up[w] & all[w] & below;
        anySame |= sameRight[w] | sameDown[w];
    }
    if (!anySame) {
        // No face equals a neighbour (rough ground): every one is a quad of its own.
        for (std::size_t w = 0; w < 4; ++w)
            for (std::uint64_t m = all[w]; m; m &= m - 1) emit(static_cast<int>(64 * w) + __builtin_ctzll(m), 0);
        rows.fill(0);
        return static_cast<std::size_t>(out - _out.data());
    }
    std::uint64_t anyRest = 0;
    for (std::size_t w = 0; w < 4; ++w) {
        sameUp[w] = sameDown[w] >> 16 | (w < 3 ? sameDown[w + 1] << 48 : 0u);
        const std::uint64_t equal = sameRight[w] | sameRight[w] << 1 | sameDown[w] | sameUp[w];
        // Faces equal to none of their four neighbours (most faces of rough
        // ground) are single cells whatever the merging does.
        for (std::uint64_t m = all[w] & ~equal; m; m &= m - 1) emit(static_cast<int>(64 * w) + __builtin_ctzll(m), 0);
        rest[w] = all[w] & equal;
        anyRest |= rest[w];
    }
    if (!anyRest) {
        rows.fill(0);
        return static_cast<std::size_t>(out - _out.data());
    }
    // The rest as greedy rectangles: as wide as the run of equal faces not
    // yet taken, then as high as every column of it goes on equal and untaken.
    FromBits(rest, rows);
    FromBits(sameRight, _sameRight);
    FromBits(sameUp, _sameUp);
    for (int b = 0; b < ChunkSize; ++b) {
        const std::uint32_t sameRightRow = _sameRight[static_cast<std::size_t>(b)];
        std::uint16_t& bits = rows[static_cast<std::size_t>(b)];
        for (std::uint32_t m = bits; m; m = bits) {
            const int a0 = __builtin_ctz(m);
            const std::uint32_t along = grid[b * ChunkSize + a0].Along();
            const std::uint32_t onward = (along & 1u) ? sameRightRow & (m >> 1) : 0u;
            const int width = 1 + __builtin_ctz(~(onward >> a0));
            const auto run = static_cast<std::uint16_t>(((1u << width) - 1u) << a0);
            int height = 1;
            while ((along & 2u) && b + height < ChunkSize && (rows[static_cast<std::size_t>(b + height)] & run) == run &&
                   (_sameUp[static_cast<std::size_t>(b + height - 1)] & run) == run)
                ++height;
            for (int r = b; r < b + height; ++r)
                rows[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(rows[static_cast<std::size_t>(r)] & ~run);
            emit(b * ChunkSize + a0,
                 static_cast<std::uint32_t>(width - 1) << WidthShift | static_cast<std::uint32_t>(height - 1) << HeightShift);
        }
    }
    return static_cast<std::size_t>(out - _out.data());
}

template <ChunkMesher::FaceKind Kind>
std::size_t ChunkMesher::WriteDirections(PassFaces& faces, const FaceSource& src) {
    std::size_t at = WriteSlices<0, Kind>(faces, src, 0);
    at = WriteSlices<1, Kind>(faces, src, at);
    at = WriteSlices<2, Kind>(faces, src, at);
    at = WriteSlices<3, Kind>(faces, src, at);
    at = WriteSlices<4, Kind>(faces, src, at);
    return WriteSlices<5, Kind>(faces, src, at);
}

std::size_t ChunkMesher::WritePlants(MeshPass pass, const ChunkVoxels& centre, std::size_t at) {
    const VoxelCell* centreCells = centre.IsUniform() ? nullptr : centre.CellsIfExpanded().data();
    for (int i = 0; i < _plantCount; ++i) {
        const PlantCell plant = _plants[static_cast<std::size_t>(i)];
        if (plant.pass != pass) continue;
        const int x = IndexX(plant.local), y = IndexY(plant.local), z = IndexZ(plant.local);
        const VoxelCell& cell = centreCells ? centreCells[plant.local] : centre.Fill();
        const MeshTypeInfo& ti = _types->Get(cell.Type);
        const Color32 tint = cell.Tint != White ? cell.Tint : ti.tint;
        const std::uint32_t sky = SkyAt(x + 1, y + 1, z + 1);
        const std::uint32_t blk =
            _hasBlockLight ? _blockLight[static_cast<std::size_t>((x + 1) + P * (z + 1) + PP * (y + 1))] : 0u;
        Engine::ChunkFace face;
        face.words[1] = 0xFFu | sky << 9 | blk << 13 | (ti.sways ? 2u : 0u) << 21;
        face.words[2] = tint;
        face.words[3] = static_cast<std::uint32_t>(ti.textures[0]) | 30u << 21;
        // Two quads crossing the cell's diagonals.
        if (_out.size() < at + 2) _out.resize(std::max(2 * _out.size(), at + 2));
        for (int d = 6; d <= 7; ++d) {
            face.words[0] = CellWord(x, y, z, d);
            _out[at++] = face;
        }
    }
    return at;
}

void ChunkMesher::WritePass(MeshPass pass, const ChunkVoxels& centre, Engine::FaceMesh& mesh) {
    PassFaces& faces = _faces[static_cast<std::size_t>(pass)];
    const FaceSource src{centre.IsUniform() ? &centre.Fill() : centre.CellsIfExpanded().data(),
                         centre.IsUniform() ? 0 : ~0,
                         _types->Looks().data(),
                         _types->Looks().size(),
                         _types->WaterLookType(),
                         _shadeRow.data(),
                         _shadeAcross.data(),
                         _openRow.data(),
                         _hasBlockLight ? _blockLight.data() : nullptr,
                         _wetRow.data(),
                         _waterRows};
    // Most chunks leave some passes without a single cube face.
    std::array<std::uint64_t, sizeof faces.rowBits / sizeof(std::uint64_t)> rowWords;
    static_assert(sizeof rowWords == sizeof faces.rowBits);
    std::memcpy(rowWords.data(), faces.rowBits.data(), sizeof rowWords);
    std::uint64_t anyFaces = 0;
    for (const std::uint64_t w : rowWords) anyFaces |= w;
    std::size_t at = 0;
    if (anyFaces) {
        if (pass == MeshPass::Water)
            at = WriteDirections<FaceKind::Water>(faces, src);
        else if (pass == MeshPass::Outline)
            at = WriteDirections<FaceKind::Outline>(faces, src);
        else
            at = WriteDirections<FaceKind::Plain>(faces, src);
    }
    at = WritePlants(pass, centre, at);
    if (at) mesh.faces.assign(_out.begin(), _out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace Voxel
