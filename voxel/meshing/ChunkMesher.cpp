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

// Bit `bit` of each of the 18 bytes of a padded row, as a row mask.
static_assert(P == 18, "a padded row is read as 8 + 8 + 2 bytes");
inline std::uint32_t RowMask(std::uint64_t low, std::uint64_t high, std::uint32_t tail, int bit) {
    return GatherBit(low, bit) | (GatherBit(high, bit) << 8) | (((tail >> bit) & 1) << 16) |
           (((tail >> (bit + 8)) & 1) << 17);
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
                      std::uint8_t* bits, std::uint8_t& seen) {
    if (!chunk || chunk->IsUniform()) {
        const VoxelCell fill = chunk ? chunk->Fill() : EmptyCell;
        const std::uint8_t b = CellBits(table, fill);
        std::fill_n(types, Count, fill.Type);
        std::fill_n(bits, Count, b);
        seen |= b;
        return;
    }
    const VoxelCell* src = chunk->CellsIfExpanded().data() + localIndex;
    std::uint8_t any = 0;
#pragma GCC unroll 16
    for (int i = 0; i < Count; ++i) {
        types[i] = src[i].Type;
        const std::uint8_t b = CellBits(table, src[i]);
        bits[i] = b;
        any |= b;
    }
    seen |= any;
}

}  // namespace

void ChunkMesher::Gather(const MeshInput& input) {
    const std::uint8_t* table = _types->Flags().data();
    // Padded coordinate → neighbour chunk offset and local coordinate.
    auto slotFor = [](int c, int& local) {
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
    };
    std::uint8_t seen = 0;
    for (int py = 0; py < P; ++py) {
        int ly = 0;
        const int dy = slotFor(py - 1, ly);
        for (int pz = 0; pz < P; ++pz) {
            int lz = 0;
            const int dz = slotFor(pz - 1, lz);
            const int rowStart = P * pz + PP * py;
            const int rowLocal = VoxelIndex(0, ly, lz);
            auto chunkAt = [&](int dx) {
                return input.chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))].get();
            };
            VoxelTypeId* types = &_type[static_cast<std::size_t>(rowStart)];
            std::uint8_t* bits = &_cellBits[static_cast<std::size_t>(rowStart)];
            GatherRun<1>(chunkAt(-1), rowLocal + ChunkMask, table, types, bits, seen);
            GatherRun<ChunkSize>(chunkAt(0), rowLocal, table, types + 1, bits + 1, seen);
            GatherRun<1>(chunkAt(1), rowLocal, table, types + ChunkSize + 1, bits + ChunkSize + 1, seen);
        }
    }
    // Row masks in a pass of their own: read straight after the byte stores
    // above, the wide loads would stall waiting for them.
    // Row r (z + P·y) starts at padded cell P·r.
    for (std::size_t row = 0; row < std::size_t{P * P}; ++row) {
        const std::uint8_t* bits = &_cellBits[P * row];
        std::uint64_t low, high;
        std::uint16_t tail;
        std::memcpy(&low, bits, sizeof low);
        std::memcpy(&high, bits + 8, sizeof high);
        std::memcpy(&tail, bits + 16, sizeof tail);
        _occRow[row] = RowMask(low, high, tail, 0);
        _waterRow[row] = RowMask(low, high, tail, 1);
        _wetRow[row] = RowMask(low, high, tail, MeshTypeTable::WetBit);
        _fullRow[row] = RowMask(low, high, tail, 7);
    }
    _allBits = seen;
}

void ChunkMesher::FindFaces() {
    const auto& types = _types->All();
    for (auto& pass : _faces)
        for (auto& list : pass) list.count = 0;
    constexpr std::uint32_t Inner = 0x1FFFEu;  // padded x 1..16
    auto& opaqueFaces = _faces[static_cast<std::size_t>(MeshPass::Opaque)];
    auto& waterFaces = _faces[static_cast<std::size_t>(MeshPass::Water)];
    // A row's faces: padded x bits of `shown` for one face direction.
    auto add = [](FaceLists& lists, std::uint32_t shown, int rowLocal, int f) {
        auto& list = lists[static_cast<std::size_t>(f)];
        for (; shown; shown &= shown - 1) list.Add(rowLocal + __builtin_ctz(shown) - 1);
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
                add(opaqueFaces, solid & ~(occ >> 1), rowLocal, 0);
                add(opaqueFaces, solid & ~(occ << 1), rowLocal, 1);
                add(opaqueFaces, solid & ~_occRow[static_cast<std::size_t>(row + P)], rowLocal, 2);
                add(opaqueFaces, solid & ~_occRow[static_cast<std::size_t>(row - P)], rowLocal, 3);
                add(opaqueFaces, solid & ~_occRow[static_cast<std::size_t>(row + 1)], rowLocal, 4);
                add(opaqueFaces, solid & ~_occRow[static_cast<std::size_t>(row - 1)], rowLocal, 5);
            }
            // Water (and plants standing in it): a face shows where the neighbour is neither wet nor occluding.
            const std::uint32_t wet = _wetRow[static_cast<std::size_t>(row)];
            const std::uint32_t waterCells = wet & Inner;
            if (waterCells) {
                auto blocks = [&](int r) {
                    return _occRow[static_cast<std::size_t>(r)] | _wetRow[static_cast<std::size_t>(r)];
                };
                const std::uint32_t around = occ | wet;
                add(waterFaces, waterCells & ~(around >> 1), rowLocal, 0);
                add(waterFaces, waterCells & ~(around << 1), rowLocal, 1);
                add(waterFaces, waterCells & ~blocks(row + P), rowLocal, 2);
                add(waterFaces, waterCells & ~blocks(row - P), rowLocal, 3);
                add(waterFaces, waterCells & ~blocks(row + 1), rowLocal, 4);
                add(waterFaces, waterCells & ~blocks(row - 1), rowLocal, 5);
            }
            // Everything else (glass, leaves, slabs, plants, outlines) cell by cell.
            for (std::uint32_t m = full & ~solid & ~_waterRow[static_cast<std::size_t>(row)]; m; m &= m - 1) {
                const int px = __builtin_ctz(m);
                const int pi = row * P + px;
                const VoxelTypeId t = _type[static_cast<std::size_t>(pi)];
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
                    if (!cutFace) {
                        const int ni = pi + FaceStep[static_cast<std::size_t>(f)];
                        const std::uint8_t nb = _cellBits[static_cast<std::size_t>(ni)];
                        if (nb & Bits::Occludes) continue;
                        if (ti.outline) {
                            if (nb & Bits::Outline) continue;
                        } else if (_type[static_cast<std::size_t>(ni)] == t && (fullCell || f < 2 || f > 3)) {
                            continue;  // glass next to glass, slab beside the same slab
                        }
                    }
                    lists[static_cast<std::size_t>(f)].Add(local);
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

    Gather(input);
    ComputeSky();
    ComputeBlockLight();
    FindFaces();
    WriteQuads(*centre, result);
    return result;
}

}  // namespace Voxel
