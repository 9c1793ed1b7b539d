#include "voxel/meshing/ChunkMesher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "voxel/meshing/FaceTables.h"

namespace Voxel {
namespace {

using Engine::MeshPass;
using FaceTables::P;
using FaceTables::PP;

using Bits = MeshTypeTable::Bits;

// One bit of each of eight bytes (a little-endian load), gathered into one byte.
inline std::uint32_t GatherBit(std::uint64_t eightBytes, int bit) {
    return static_cast<std::uint32_t>((((eightBytes >> bit) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
}

// A cell's type bits; a plant holding a water level stands in water.
inline std::uint8_t CellBits(const std::uint8_t* table, const VoxelCell& cell) {
    std::uint8_t b = table[cell.Type];
    if ((b & Bits::Plant) && (cell.Flags & WaterLevelMask)) b |= Bits::Wet;
    return b;
}

// Copies `Count` cells of a chunk row into the padded grid.
template <int Count>
inline void GatherRun(const ChunkVoxels* chunk, int localIndex, const std::uint8_t* table, VoxelTypeId* types,
                      std::uint8_t* bits) {
    if (!chunk || chunk->IsUniform()) {
        const VoxelCell fill = chunk ? chunk->Fill() : EmptyCell;
        std::fill_n(types, Count, fill.Type);
        std::fill_n(bits, Count, CellBits(table, fill));
        return;
    }
    const VoxelCell* src = chunk->CellsIfExpanded().data() + localIndex;
    for (int i = 0; i < Count; ++i) {
        types[i] = src[i].Type;
        bits[i] = CellBits(table, src[i]);
    }
}

// Padded coordinate -> neighbour chunk offset (-1, 0, 1) and local coordinate.
inline int SlotFor(int c, int& local) {
    if (c < 0) {
        local = ChunkMask;
        return -1;
    }
    if (c > ChunkMask) {
        local = 0;
        return 1;
    }
    local = c;
    return 0;
}

// Rows of a uniform (or missing) chunk: every bit set, or none.
constexpr std::array<std::uint16_t, ChunkBitPlanes::Rows> MakeRows(std::uint16_t row) {
    std::array<std::uint16_t, ChunkBitPlanes::Rows> rows{};
    rows.fill(row);
    return rows;
}
constexpr auto NoRows = MakeRows(0);
constexpr auto FullRows = MakeRows(0xFFFF);

constexpr int OccludesBit = 0, WaterBit = 1, OutlineBit = 2, VisibleBit = 7;

// The 18 × 18 padded rows of one plane: row (pz, py) takes its 16 middle
// bits from the chunk column's row, bit 0 from the last cell of the row on
// the left, bit 17 from the first on the right. A plane turned on its side
// (Across: row z + 16·x, bit y) pads the same way with x and y swapped.
template <bool Across>
void PadPlane(const std::array<const std::uint16_t*, 27>& rows, std::uint32_t* out) {
    auto padded = [](std::uint32_t left, std::uint32_t middle, std::uint32_t right) {
        return (left >> 15) | middle << 1 | (right & 1u) << 17;
    };
    // The chunk holding a row: `side` along the bits, `outer` along the rows' other axis.
    auto slot = [](int side, int outer, int dz) {
        return static_cast<std::size_t>(Across ? MeshInput::Slot(outer, side, dz) : MeshInput::Slot(side, outer, dz));
    };
    for (int po = 0; po < P; ++po) {
        int lo = 0;
        const int dOuter = SlotFor(po - 1, lo);
        std::uint32_t* to = out + P * po;
        auto rowOf = [&](int dSide, int dz, int lz) { return rows[slot(dSide, dOuter, dz)][lz + ChunkSize * lo]; };
        to[0] = padded(rowOf(-1, -1, ChunkMask), rowOf(0, -1, ChunkMask), rowOf(1, -1, ChunkMask));
        to[P - 1] = padded(rowOf(-1, 1, 0), rowOf(0, 1, 0), rowOf(1, 1, 0));
        const std::uint16_t* left = rows[slot(-1, dOuter, 0)] + ChunkSize * lo;
        const std::uint16_t* middle = rows[slot(0, dOuter, 0)] + ChunkSize * lo;
        const std::uint16_t* right = rows[slot(1, dOuter, 0)] + ChunkSize * lo;
        for (int i = 0; i < ChunkSize; ++i) to[1 + i] = padded(left[i], middle[i], right[i]);
    }
}

// Turns a 16 × 16 bit matrix over its diagonal (bit i of row k goes to bit k
// of row i): blocks of 8, 4, 2 and 1 swapped, four rows to a word.
void Transpose16(std::array<std::uint16_t, ChunkSize>& rows) {
    static_assert(std::endian::native == std::endian::little, "rows are read four at a time");
    std::uint64_t w[4];
    std::memcpy(w, rows.data(), sizeof w);
    auto swap = [](std::uint64_t& low, std::uint64_t& high, int shift, std::uint64_t mask) {
        const std::uint64_t t = ((low >> shift) ^ high) & mask;
        high ^= t;
        low ^= t << shift;
    };
    swap(w[0], w[2], 8, 0x00FF00FF00FF00FFull);
    swap(w[1], w[3], 8, 0x00FF00FF00FF00FFull);
    swap(w[0], w[1], 4, 0x0F0F0F0F0F0F0F0Full);
    swap(w[2], w[3], 4, 0x0F0F0F0F0F0F0F0Full);
    for (std::uint64_t& v : w) {
        std::uint64_t t = ((v >> 2) ^ (v >> 32)) & 0x0000000033333333ull;  // rows two apart in a word
        v ^= (t << 2) ^ (t << 32);
        t = ((v >> 1) ^ (v >> 16)) & 0x0000555500005555ull;  // neighbouring rows
        v ^= (t << 1) ^ (t << 16);
    }
    std::memcpy(rows.data(), w, sizeof w);
}

}  // namespace

void ChunkMesher::MakePlanes(const ChunkVoxels& voxels, const MeshTypeTable& types, ChunkBitPlanes& out) {
    const std::uint8_t* table = types.Flags().data();
    const auto cells = voxels.CellsIfExpanded();
    std::uint8_t any = 0;
    for (int row = 0; row < ChunkBitPlanes::Rows; ++row) {
        std::uint8_t bits[ChunkSize];
        const VoxelCell* src = cells.data() + row * ChunkSize;
        // Rows of one cell throughout (air, rock) are all or nothing in every
        // plane: each cell equal to the next one.
        static_assert(sizeof(VoxelCell) == 8 && std::has_unique_object_representations_v<VoxelCell>);
        if (std::memcmp(src, src + 1, (ChunkSize - 1) * sizeof(VoxelCell)) == 0) {
            const std::uint8_t b = CellBits(table, src[0]);
            any |= b;
            for (int p = 0; p < ChunkBitPlanes::Count; ++p)
                out.rows[static_cast<std::size_t>(p)][static_cast<std::size_t>(row)] =
                    static_cast<std::uint16_t>(0u - ((b >> p) & 1u));
            continue;
        }
        for (int x = 0; x < ChunkSize; ++x) {
            bits[x] = CellBits(table, src[x]);
            any |= bits[x];
        }
        std::uint64_t low, high;
        std::memcpy(&low, bits, sizeof low);
        std::memcpy(&high, bits + 8, sizeof high);
        for (int p = 0; p < ChunkBitPlanes::Count; ++p)
            out.rows[static_cast<std::size_t>(p)][static_cast<std::size_t>(row)] =
                static_cast<std::uint16_t>(GatherBit(low, p) | (GatherBit(high, p) << 8));
    }
    out.any = any;
    const auto& shade = out.rows[static_cast<std::size_t>(MeshTypeTable::ShadesBit)];
    for (int z = 0; z < ChunkSize; ++z) {
        std::array<std::uint16_t, ChunkSize> layer;  // row y, bit x
        for (int y = 0; y < ChunkSize; ++y)
            layer[static_cast<std::size_t>(y)] = shade[static_cast<std::size_t>(z + ChunkSize * y)];
        Transpose16(layer);
        for (int x = 0; x < ChunkSize; ++x)
            out.shadeAcross[static_cast<std::size_t>(z + ChunkSize * x)] = layer[static_cast<std::size_t>(x)];
    }
}

void ChunkMesher::ReadRows(const MeshInput& input) {
    const std::uint8_t* table = _types->Flags().data();
    // Per slot, its planes, or its fill's bits for a uniform chunk.
    std::array<std::uint8_t, 27> fillBits{};
    std::uint8_t seen = 0;
    for (std::size_t s = 0; s < 27; ++s) {
        const ChunkVoxels* chunk = input.chunks[s].get();
        _chunks[s] = chunk;
        _planes[s] = chunk ? chunk->Planes(_types.get(), [&](ChunkBitPlanes& out) { MakePlanes(*chunk, *_types, out); })
                           : nullptr;
        if (_planes[s]) {
            seen |= _planes[s]->any;
        } else {
            fillBits[s] = CellBits(table, chunk ? chunk->Fill() : EmptyCell);
            seen |= fillBits[s];
        }
    }
    _allBits = seen;
    auto rowsOf = [&](std::size_t s, int plane) {
        if (_planes[s]) return _planes[s]->rows[static_cast<std::size_t>(plane)].data();
        return ((fillBits[s] >> plane) & 1) ? FullRows.data() : NoRows.data();
    };
    auto pad = [&](int plane, std::uint32_t* out) {
        std::array<const std::uint16_t*, 27> rows;
        for (std::size_t s = 0; s < 27; ++s) rows[s] = rowsOf(s, plane);
        PadPlane<false>(rows, out);
    };
    constexpr auto Centre = static_cast<std::size_t>(MeshInput::CentreSlot);
    _centreBits = _planes[Centre] ? _planes[Centre]->any : fillBits[Centre];
    _drawnRows = rowsOf(Centre, VisibleBit);
    _waterRows = rowsOf(Centre, WaterBit);
    pad(OccludesBit, _occRow.data());
    pad(MeshTypeTable::ShadesBit, _shadeRow.data());
    {
        std::array<const std::uint16_t*, 27> rows;
        for (std::size_t s = 0; s < 27; ++s)
            rows[s] = _planes[s] ? _planes[s]->shadeAcross.data() : rowsOf(s, MeshTypeTable::ShadesBit);
        PadPlane<true>(rows, _shadeAcross.data());
    }
    // Wet and outline rows are read only around cells that have them.
    if (_centreBits & Bits::Wet) pad(MeshTypeTable::WetBit, _wetRow.data());
    if (_centreBits & Bits::Outline) pad(OutlineBit, _outlineRow.data());
}

void ChunkMesher::GatherCells() {
    const std::uint8_t* table = _types->Flags().data();
    for (int py = 0; py < P; ++py) {
        int ly = 0;
        const int dy = SlotFor(py - 1, ly);
        for (int pz = 0; pz < P; ++pz) {
            int lz = 0;
            const int dz = SlotFor(pz - 1, lz);
            const int rowStart = P * pz + PP * py;
            const int rowLocal = VoxelIndex(0, ly, lz);
            auto chunkAt = [&](int dx) { return _chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))]; };
            VoxelTypeId* types = &_type[static_cast<std::size_t>(rowStart)];
            std::uint8_t* bits = &_cellBits[static_cast<std::size_t>(rowStart)];
            GatherRun<1>(chunkAt(-1), rowLocal + ChunkMask, table, types, bits);
            GatherRun<ChunkSize>(chunkAt(0), rowLocal, table, types + 1, bits + 1);
            GatherRun<1>(chunkAt(1), rowLocal, table, types + ChunkSize + 1, bits + ChunkSize + 1);
        }
    }
}

VoxelCell ChunkMesher::PaddedCell(int px, int py, int pz) const {
    int lx = 0, ly = 0, lz = 0;
    const int dx = SlotFor(px - 1, lx), dy = SlotFor(py - 1, ly), dz = SlotFor(pz - 1, lz);
    const ChunkVoxels* chunk = _chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))];
    return chunk ? chunk->Get(lx, ly, lz) : EmptyCell;
}

void ChunkMesher::PassFaces::Add(int face, int x, int y, int z) {
    const int slice = face < 2 ? x : face < 4 ? y : z;
    const int row = face < 4 ? z : y;
    const int bit = face < 2 ? y : x;
    const auto f = static_cast<std::size_t>(face), s = static_cast<std::size_t>(slice);
    auto& r = rows[f][s][static_cast<std::size_t>(row)];
    r = static_cast<std::uint16_t>(r | 1u << bit);
    rowBits[f][s] = static_cast<std::uint16_t>(rowBits[f][s] | 1u << row);
}

inline void ChunkMesher::PassFaces::AddRow(std::uint32_t cells, const std::uint32_t* hide, int row, int y, int z) {
    const std::uint32_t px = cells & ~(hide[row] >> 2);
    const std::uint32_t nx = cells & ~hide[row];
    const std::uint32_t py = cells & ~(hide[row + P] >> 1);
    const std::uint32_t ny = cells & ~(hide[row - P] >> 1);
    const std::uint32_t pz = cells & ~(hide[row + 1] >> 1);
    const std::uint32_t nz = cells & ~(hide[row - 1] >> 1);
    if (!(px | nx | py | ny | pz | nz)) return;  // buried
    const auto sy = static_cast<std::size_t>(y), sz = static_cast<std::size_t>(z);
    auto put = [this](std::size_t face, std::size_t slice, std::size_t row, std::uint32_t mask) {
        if (!mask) return;  // most rows of rough ground show one or two directions
        rows[face][slice][row] = static_cast<std::uint16_t>(rows[face][slice][row] | mask);
        rowBits[face][slice] = static_cast<std::uint16_t>(rowBits[face][slice] | 1u << row);
    };
    put(2, sy, sz, py);
    put(3, sy, sz, ny);
    put(4, sz, sy, pz);
    put(5, sz, sy, nz);
    // x faces lie across the rows: each goes to the slice of its own x.
    const auto bitY = static_cast<std::uint16_t>(1u << y), bitZ = static_cast<std::uint16_t>(1u << z);
    for (std::uint32_t m = px; m; m &= m - 1) {
        const auto x = static_cast<std::size_t>(__builtin_ctz(m));
        rows[0][x][sz] |= bitY;
        rowBits[0][x] |= bitZ;
    }
    for (std::uint32_t m = nx; m; m &= m - 1) {
        const auto x = static_cast<std::size_t>(__builtin_ctz(m));
        rows[1][x][sz] |= bitY;
        rowBits[1][x] |= bitZ;
    }
}

void ChunkMesher::FindFaces(const ChunkVoxels& centre) {
    _plantCount = 0;
    // The two kinds of cell that make up most of a world, a whole row at a
    // time: occluding blocks show a face where the neighbour does not
    // occlude; water (and plants standing in it) where the neighbour is
    // neither wet nor occluding.
    PassFaces& opaque = _faces[static_cast<std::size_t>(MeshPass::Opaque)];
    PassFaces& water = _faces[static_cast<std::size_t>(MeshPass::Water)];
    const bool hasWater = (_centreBits & Bits::Wet) != 0;
    const std::uint32_t* occRows = _occRow.data();
    const std::uint32_t* wetRows = _wetRow.data();
    std::array<std::uint32_t, P * P> wetOrOcc;
    if (hasWater)
        for (std::size_t i = 0; i < wetOrOcc.size(); ++i) wetOrOcc[i] = occRows[i] | wetRows[i];
    for (int y = 0; y < ChunkSize; ++y) {
        for (int z = 0; z < ChunkSize; ++z) {
            const int planeRow = z + ChunkSize * y;
            const std::uint32_t drawn = _drawnRows[planeRow];
            if (!drawn) continue;
            const int row = (z + 1) + P * (y + 1);
            const std::uint32_t solid = (occRows[row] >> 1) & 0xFFFFu;
            if (solid) opaque.AddRow(solid, occRows, row, y, z);
            if (hasWater) {
                const std::uint32_t wet = (wetRows[row] >> 1) & 0xFFFFu;
                if (wet) water.AddRow(wet, wetOrOcc.data(), row, y, z);
            }
            // Everything else (glass, leaves, slabs, plants, outlines) cell by cell.
            for (std::uint32_t m = drawn & ~solid & ~static_cast<std::uint32_t>(_waterRows[planeRow]); m; m &= m - 1)
                AddCellFaces(centre, __builtin_ctz(m), y, z);
        }
    }
}

void ChunkMesher::AddCellFaces(const ChunkVoxels& centre, int x, int y, int z) {
    const VoxelTypeId t = centre.Get(x, y, z).Type;
    const MeshTypeInfo& ti = _types->Get(t);
    if (ti.plant) {
        _plants[static_cast<std::size_t>(_plantCount++)] = {static_cast<std::uint16_t>(VoxelIndex(x, y, z)), ti.pass};
        return;
    }
    PassFaces& faces = _faces[static_cast<std::size_t>(ti.pass)];
    const int row = (z + 1) + P * (y + 1), px = x + 1;
    auto bitAt = [](const std::array<std::uint32_t, P * P>& rows, int r, int bit) {
        return (rows[static_cast<std::size_t>(r)] >> bit) & 1u;
    };
    const bool fullCell = ti.bottom == 0.0f && ti.top == 1.0f;
    for (int f = 0; f < 6; ++f) {
        // The cut face of a half slab lies inside the cell: nothing hides it.
        const bool cutFace = (f == 2 && ti.top < 1.0f) || (f == 3 && ti.bottom > 0.0f);
        const auto& n = FaceTables::Normal[static_cast<std::size_t>(f)];
        const int nrow = row + n[2] + P * n[1], npx = px + n[0];
        if (!cutFace) {
            if (bitAt(_occRow, nrow, npx)) continue;
            if (ti.outline) {
                if (bitAt(_outlineRow, nrow, npx)) continue;
            } else if (fullCell || f < 2 || f > 3) {
                // Glass next to glass, a slab beside the same slab.
                const int nx = x + n[0], ny = y + n[1], nz = z + n[2];
                const bool inside = ((nx | ny | nz) & ~ChunkMask) == 0;
                const VoxelTypeId beside = inside ? centre.Get(nx, ny, nz).Type : PaddedCell(npx, ny + 1, nz + 1).Type;
                if (beside == t) continue;
            }
        }
        faces.Add(f, x, y, z);
    }
}

ChunkMesh ChunkMesher::Build(const MeshInput& input) {
    ChunkMesh result;
    result.Key = input.key;
    result.Origin = glm::dvec3(input.key.MinCell());
    const ChunkVoxels* centre = input.chunks[MeshInput::CentreSlot].get();
    if (!centre || (centre->IsUniform() && centre->Fill().IsEmpty())) return result;
    if (centre->IsUniform() && _types->Get(centre->Fill().Type).occludes) {
        // A solid block of one type: only faces towards open neighbours can show.
        bool anyOpen = false;
        for (int s = 0; s < 27 && !anyOpen; ++s) {
            const ChunkVoxels* n = input.chunks[static_cast<std::size_t>(s)].get();
            anyOpen = !n || !n->IsUniform() || !_types->Get(n->Fill().Type).occludes;
        }
        if (!anyOpen) return result;
    }

    ReadRows(input);
    ComputeSky();
    ComputeBlockLight();
    FindFaces(*centre);
    for (std::size_t p = 0; p < result.Passes.size(); ++p)
        WritePass(static_cast<MeshPass>(p), *centre, result.Passes[p]);
    return result;
}

}  // namespace Voxel
