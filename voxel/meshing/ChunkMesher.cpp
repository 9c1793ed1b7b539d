#include "voxel/meshing/ChunkMesher.h"

#include <algorithm>
#include <cstring>

#include "voxel/meshing/FaceTables.h"

namespace Voxel {
namespace {

using Engine::MeshPass;
using FaceTables::FaceStep;
using FaceTables::P;
using FaceTables::PP;

using Bits = MeshTypeTable::Bits;

// One bit of each of eight bytes (a little-endian load), gathered into one byte.
inline std::uint32_t GatherBit(std::uint64_t eightBytes, int bit) {
    return static_cast<std::uint32_t>((((eightBytes >> bit) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
}

static_assert(P == 18, "a padded row is read as 8 + 8 + 2 bytes");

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

// The planes the rows are read from, in the order of the mesher's row arrays.
constexpr int RowPlanes[] = {0, 1, MeshTypeTable::WetBit, 7, MeshTypeTable::ShadesBit, 2};
constexpr int RowPlaneCount = static_cast<int>(std::size(RowPlanes));

}  // namespace

void ChunkMesher::MakePlanes(const ChunkVoxels& voxels, const MeshTypeTable& types, ChunkBitPlanes& out) {
    const std::uint8_t* table = types.Flags().data();
    const auto cells = voxels.CellsIfExpanded();
    std::uint8_t any = 0;
    for (int row = 0; row < ChunkBitPlanes::Rows; ++row) {
        std::uint8_t bits[ChunkSize];
        const VoxelCell* src = cells.data() + row * ChunkSize;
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
}

void ChunkMesher::ReadRows(const MeshInput& input) {
    const std::uint8_t* table = _types->Flags().data();
    // Per slot and plane, the rows to read: the chunk's own planes, or all
    // set / all clear for a uniform chunk.
    std::array<std::array<const std::uint16_t*, RowPlaneCount>, 27> rows;
    std::uint8_t seen = 0;
    for (std::size_t s = 0; s < 27; ++s) {
        const ChunkVoxels* chunk = input.chunks[s].get();
        _chunks[s] = chunk;
        _planes[s] = chunk ? chunk->Planes(_types.get(), [&](ChunkBitPlanes& out) { MakePlanes(*chunk, *_types, out); })
                           : nullptr;
        if (_planes[s]) {
            seen |= _planes[s]->any;
            for (int p = 0; p < RowPlaneCount; ++p)
                rows[s][static_cast<std::size_t>(p)] = _planes[s]->rows[static_cast<std::size_t>(RowPlanes[p])].data();
        } else {
            const std::uint8_t b = CellBits(table, chunk ? chunk->Fill() : EmptyCell);
            seen |= b;
            for (int p = 0; p < RowPlaneCount; ++p)
                rows[s][static_cast<std::size_t>(p)] = ((b >> RowPlanes[p]) & 1) ? FullRows.data() : NoRows.data();
        }
    }
    _allBits = seen;
    std::uint32_t* out[RowPlaneCount] = {_occRow.data(),  _waterRow.data(), _wetRow.data(),
                                         _fullRow.data(), _shadeRow.data(), _outlineRow.data()};
    // Padded row (pz, py) takes its 16 middle bits from the chunk column's
    // row, bit 0 from the last cell of the row on the left, bit 17 from the
    // first on the right. The 16 rows inside run in one plain loop.
    for (std::size_t p = 0; p < RowPlaneCount; ++p) {
        for (int py = 0; py < P; ++py) {
            int ly = 0;
            const int dy = SlotFor(py - 1, ly);
            std::uint32_t* to = out[p] + P * py;
            auto padded = [](std::uint16_t left, std::uint16_t middle, std::uint16_t right) {
                return static_cast<std::uint32_t>(left >> 15) | static_cast<std::uint32_t>(middle) << 1 |
                       (static_cast<std::uint32_t>(right) & 1u) << 17;
            };
            auto rowOf = [&](int dx, int dz, int lz) {
                return rows[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))][p][lz + ChunkSize * ly];
            };
            to[0] = padded(rowOf(-1, -1, ChunkMask), rowOf(0, -1, ChunkMask), rowOf(1, -1, ChunkMask));
            to[P - 1] = padded(rowOf(-1, 1, 0), rowOf(0, 1, 0), rowOf(1, 1, 0));
            const std::uint16_t* left = rows[static_cast<std::size_t>(MeshInput::Slot(-1, dy, 0))][p] + ChunkSize * ly;
            const std::uint16_t* middle = rows[static_cast<std::size_t>(MeshInput::Slot(0, dy, 0))][p] + ChunkSize * ly;
            const std::uint16_t* right = rows[static_cast<std::size_t>(MeshInput::Slot(1, dy, 0))][p] + ChunkSize * ly;
            for (int i = 0; i < ChunkSize; ++i) to[1 + i] = padded(left[i], middle[i], right[i]);
        }
    }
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

namespace {

// Byte j of entry m holds bit j of m: eight ring masks spread this way and
// ORed at their own bit give the ring bytes of eight faces at once.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
    std::array<std::uint64_t, 256> out{};
    for (std::size_t m = 0; m < 256; ++m)
        for (int j = 0; j < 8; ++j)
            if ((m >> j) & 1u) out[m] |= std::uint64_t{1} << (8 * j);
    return out;
}
constexpr auto Spread = MakeSpread();

}  // namespace

template <int F>
void ChunkMesher::AddRow(FaceList& list, std::uint32_t shown, int row, int rowLocal) const {
    if (!shown) return;
    constexpr auto& ring = FaceTables::RingRows[F];
    const std::uint32_t* shades = _shadeRow.data() + row;
    // Locals: the byte stores of the rings could alias the count.
    std::uint16_t* cells = list.cells.data() + list.count;
    std::uint8_t* ringsOut = list.rings.data() + list.count;
    const int count = __builtin_popcount(shown);
    list.count += count;
    if (count < 4) {
        // A few faces: each one's ring straight from the rows.
        for (; shown; shown &= shown - 1) {
            const int px = __builtin_ctz(shown);
            unsigned bits = 0;
            for (unsigned k = 0; k < 8; ++k) bits |= ((shades[ring[k].rowStep] >> (px + ring[k].dx)) & 1u) << k;
            *cells++ = static_cast<std::uint16_t>(rowLocal + px - 1);
            *ringsOut++ = static_cast<std::uint8_t>(bits);
        }
        return;
    }
    std::uint32_t masks[8];
    std::uint32_t any = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        const std::uint32_t r = shades[ring[k].rowStep];
        masks[k] = ring[k].dx > 0 ? r >> 1 : ring[k].dx < 0 ? r << 1 : r;
        any |= masks[k];
    }
    if (!(shown & any)) {
        // Nothing darkens this row's faces: every ring is clear.
        for (; shown; shown &= shown - 1) {
            *cells++ = static_cast<std::uint16_t>(rowLocal + __builtin_ctz(shown) - 1);
            *ringsOut++ = 0;
        }
        return;
    }
    // The ring byte of every padded x of the row (faces sit at x 1..16).
    std::uint64_t words[3] = {0, 0, 0};
    for (unsigned k = 0; k < 8; ++k) {
        const std::uint32_t m = masks[k];
        words[0] |= Spread[m & 0xFFu] << k;
        words[1] |= Spread[(m >> 8) & 0xFFu] << k;
        words[2] |= Spread[(m >> 16) & 0x03u] << k;
    }
    std::uint8_t rings[24];
    std::memcpy(rings, words, sizeof words);
    for (; shown; shown &= shown - 1) {
        const int px = __builtin_ctz(shown);
        *cells++ = static_cast<std::uint16_t>(rowLocal + px - 1);
        *ringsOut++ = rings[px];
    }
}

void ChunkMesher::FindFaces() {
    const auto& types = _types->All();
    const ChunkVoxels* centre = _chunks[MeshInput::CentreSlot];
    for (auto& pass : _faces)
        for (auto& list : pass) list.count = 0;
    constexpr std::uint32_t Inner = 0x1FFFEu;  // padded x 1..16
    auto& opaqueFaces = _faces[static_cast<std::size_t>(MeshPass::Opaque)];
    auto& waterFaces = _faces[static_cast<std::size_t>(MeshPass::Water)];
    // The ring of one cell's face, for the faces found cell by cell.
    auto ringOf = [this](int f, int row, int px) {
        unsigned bits = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            const auto& r = FaceTables::RingRows[static_cast<std::size_t>(f)][k];
            bits |= ((_shadeRow[static_cast<std::size_t>(row + r.rowStep)] >> (px + r.dx)) & 1u) << k;
        }
        return bits;
    };
    auto bitAt = [](const std::array<std::uint32_t, P * P>& rows, int row, int px) {
        return (rows[static_cast<std::size_t>(row)] >> px) & 1u;
    };
    for (int y = 0; y < ChunkSize; ++y) {
        for (int z = 0; z < ChunkSize; ++z) {
            const int row = (z + 1) + P * (y + 1);
            const int rowLocal = VoxelIndex(0, y, z);
            const std::uint32_t occ = _occRow[static_cast<std::size_t>(row)];
            const std::uint32_t full = _fullRow[static_cast<std::size_t>(row)] & Inner;
            if (!full) continue;
            // Occluding cells: a face shows where the neighbour does not occlude (whole row at once).
            const std::uint32_t solid = occ & Inner;
            if (solid) {
                AddRow<0>(opaqueFaces[0], solid & ~(occ >> 1), row, rowLocal);
                AddRow<1>(opaqueFaces[1], solid & ~(occ << 1), row, rowLocal);
                AddRow<2>(opaqueFaces[2], solid & ~_occRow[static_cast<std::size_t>(row + P)], row, rowLocal);
                AddRow<3>(opaqueFaces[3], solid & ~_occRow[static_cast<std::size_t>(row - P)], row, rowLocal);
                AddRow<4>(opaqueFaces[4], solid & ~_occRow[static_cast<std::size_t>(row + 1)], row, rowLocal);
                AddRow<5>(opaqueFaces[5], solid & ~_occRow[static_cast<std::size_t>(row - 1)], row, rowLocal);
            }
            // Water (and plants standing in it): a face shows where the neighbour is neither wet nor occluding.
            const std::uint32_t wet = _wetRow[static_cast<std::size_t>(row)];
            const std::uint32_t waterCells = wet & Inner;
            if (waterCells) {
                auto blocks = [&](int r) {
                    return _occRow[static_cast<std::size_t>(r)] | _wetRow[static_cast<std::size_t>(r)];
                };
                const std::uint32_t around = occ | wet;
                AddRow<0>(waterFaces[0], waterCells & ~(around >> 1), row, rowLocal);
                AddRow<1>(waterFaces[1], waterCells & ~(around << 1), row, rowLocal);
                AddRow<2>(waterFaces[2], waterCells & ~blocks(row + P), row, rowLocal);
                AddRow<3>(waterFaces[3], waterCells & ~blocks(row - P), row, rowLocal);
                AddRow<4>(waterFaces[4], waterCells & ~blocks(row + 1), row, rowLocal);
                AddRow<5>(waterFaces[5], waterCells & ~blocks(row - 1), row, rowLocal);
            }
            // Everything else (glass, leaves, slabs, plants, outlines) cell by cell.
            for (std::uint32_t m = full & ~solid & ~_waterRow[static_cast<std::size_t>(row)]; m; m &= m - 1) {
                const int px = __builtin_ctz(m);
                const VoxelTypeId t = centre->Get(rowLocal + px - 1).Type;
                const MeshTypeInfo& ti = t < types.size() ? types[t] : types.front();
                auto& lists = _faces[static_cast<std::size_t>(ti.pass)];
                const auto local = static_cast<std::uint16_t>(rowLocal + px - 1);
                if (ti.plant) {
                    lists[6].Add(local);
                    continue;
                }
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
                        } else if ((fullCell || f < 2 || f > 3) && PaddedCell(npx, y + 1 + n[1], z + 1 + n[2]).Type == t) {
                            continue;  // glass next to glass, slab beside the same slab
                        }
                    }
                    lists[static_cast<std::size_t>(f)].Add(local, ringOf(f, row, px));
                }
            }
        }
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
    FindFaces();
    WriteQuads(*centre, result);
    return result;
}

}  // namespace Voxel
