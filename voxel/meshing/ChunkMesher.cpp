#include "voxel/meshing/ChunkMesher.h"

#include <algorithm>
#include <cstring>

namespace Voxel {
namespace {

using Engine::MeshPass;
using Engine::VoxelVertex;

constexpr int P = ChunkMesher::P;
constexpr int PP = P * P;
constexpr int Pad(int x, int y, int z) { return (x + 1) + P * (z + 1) + PP * (y + 1); }

// Neighbour step per face in the padded grid: +x, -x, +y, -y, +z, -z.
constexpr std::array<int, 6> FaceStep{1, -1, PP, -PP, P, -P};
constexpr std::array<std::array<int, 3>, 6> FaceNormal{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

// Corners of each face of a unit cube; (v1-v0)×(v2-v0) points out of the cube.
constexpr std::array<std::array<std::array<int, 3>, 4>, 6> FaceCorners{{
    {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}},
    {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}},
    {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
}};
constexpr std::array<std::array<std::array<float, 3>, 4>, 6> MakeCornersF() {
    std::array<std::array<std::array<float, 3>, 4>, 6> out{};
    for (std::size_t f = 0; f < 6; ++f)
        for (std::size_t c = 0; c < 4; ++c)
            for (std::size_t a = 0; a < 3; ++a) out[f][c][a] = static_cast<float>(FaceCorners[f][c][a]);
    return out;
}
constexpr auto FaceCornersF = MakeCornersF();
constexpr std::array<std::array<float, 2>, 4> CornerUV{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

// For each face and corner: padded offsets (from the cell in front of the
// face) of the two side cells and the diagonal cell that shade that corner.
struct AoOffsets {
    // [face][corner][side1, side2, diagonal][x, y, z]
    int v[6][4][3][3]{};
};
constexpr AoOffsets MakeAo() {
    AoOffsets ao{};
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        int t[2] = {0, 0};
        int ti = 0;
        for (int a = 0; a < 3; ++a)
            if (a != axis) t[ti++] = a;
        for (int c = 0; c < 4; ++c) {
            const auto& corner = FaceCorners[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)];
            const int s1 = corner[static_cast<std::size_t>(t[0])] ? 1 : -1;
            const int s2 = corner[static_cast<std::size_t>(t[1])] ? 1 : -1;
            ao.v[f][c][0][t[0]] = s1;
            ao.v[f][c][1][t[1]] = s2;
            ao.v[f][c][2][t[0]] = s1;
            ao.v[f][c][2][t[1]] = s2;
        }
    }
    return ao;
}
constexpr AoOffsets Ao = MakeAo();

// The same offsets as steps in the padded grid.
struct AoSteps {
    int v[6][4][3]{};
};
constexpr AoSteps MakeAoSteps() {
    AoSteps s{};
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 3; ++k) s.v[f][c][k] = Ao.v[f][c][k][0] + P * Ao.v[f][c][k][2] + PP * Ao.v[f][c][k][1];
    return s;
}
constexpr AoSteps AoStep = MakeAoSteps();

std::uint32_t WithAlpha(Color32 c, std::uint8_t alpha) { return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24); }

}  // namespace

MeshTypeTable::MeshTypeTable(const VoxelTypeRegistry& registry) {
    _types.resize(registry.Count());
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        const VoxelType& t = registry.Get(static_cast<VoxelTypeId>(i));
        MeshTypeInfo& m = _types[i];
        m.water = t.IsWater();
        m.plant = t.IsPlant();
        m.outline = t.ForAutoBuilding;
        m.occludes = i != EmptyType && t.Occludes();
        m.sways = t.IsPlant();
        m.invisible = t.IsInvisible();
        m.bottom = t.ShapeBottom();
        m.top = t.ShapeTop();
        m.emission = t.LightEmission;
        m.tint = t.TintColor;
        m.textures = t.Textures;
        if (m.outline) m.pass = MeshPass::Outline;
        else if (m.water) m.pass = MeshPass::Water;
        else if (m.plant) m.pass = MeshPass::Plants;
        else if (t.RenderType == RenderType::Cutout) m.pass = MeshPass::Cutout;
        else m.pass = MeshPass::Opaque;
    }
    _flags.assign(0x10000, 0);  // every possible id, so the inner loop needs no bounds check
    for (std::size_t i = 0; i < _types.size(); ++i) {
        const MeshTypeInfo& m = _types[i];
        const bool hidden = m.invisible || i == EmptyType;
        _flags[i] = static_cast<std::uint8_t>((m.occludes ? Occludes : 0) | (m.water ? Water | Wet : 0) | (m.outline ? Outline : 0) |
                                              (m.emission > 0 ? Emits : 0) | (m.plant ? Plant : 0) | (hidden ? Hidden : Visible));
        if (m.water && _waterLook == 0) _waterLook = i;
    }
}

// Bit `bit` of each of the 18 bytes of a padded row, as a row mask.
std::uint32_t RowMask(const std::uint8_t* row, int bit) {
    // Gathers one bit of each of eight bytes into one byte (little-endian loads).
    auto eight = [bit](const std::uint8_t* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return static_cast<std::uint32_t>((((w >> bit) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
    };
    return eight(row) | (eight(row + 8) << 8) | (static_cast<std::uint32_t>((row[16] >> bit) & 1) << 16) |
           (static_cast<std::uint32_t>((row[17] >> bit) & 1) << 17);
}

void ChunkMesher::Gather(const MeshInput& input) {
    const std::uint8_t* table = _types->Flags().data();
    auto slotFor = [](int c, int& local) {
        if (c < 0) { local = 15; return -1; }
        if (c > 15) { local = 0; return 1; }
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
            for (int dx = -1; dx <= 1; ++dx) {
                const ChunkVoxels* chunk = input.chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))].get();
                const int px0 = dx < 0 ? 0 : (dx == 0 ? 1 : 17);
                const int count = dx == 0 ? 16 : 1;
                const int lx0 = dx < 0 ? 15 : 0;
                VoxelTypeId* dst = &_type[static_cast<std::size_t>(rowStart + px0)];
                std::uint8_t* bits = &_cellBits[static_cast<std::size_t>(rowStart + px0)];
                if (!chunk || chunk->IsUniform()) {
                    const VoxelCell fill = chunk ? chunk->Fill() : EmptyCell;
                    std::uint8_t b = table[fill.Type];
                    if ((b & MeshTypeTable::Plant) && fill.WaterLevel() > 0) b |= MeshTypeTable::Wet;
                    std::fill_n(dst, count, fill.Type);
                    std::fill_n(bits, count, b);
                    continue;
                }
                const VoxelCell* src = chunk->CellsIfExpanded().data() + VoxelIndex(lx0, ly, lz);
                for (int i = 0; i < count; ++i) {
                    const VoxelTypeId t = src[i].Type;
                    dst[i] = t;
                    std::uint8_t b = table[t];
                    // A plant holding a water level stands in water.
                    if ((b & MeshTypeTable::Plant) && (src[i].Flags & WaterLevelMask)) b |= MeshTypeTable::Wet;
                    bits[i] = b;
                }
            }
            const std::uint8_t* row = &_cellBits[static_cast<std::size_t>(rowStart)];
            const auto r = static_cast<std::size_t>(P * py + pz);
            _occRow[r] = RowMask(row, 0);
            _waterRow[r] = RowMask(row, 1);
            _wetRow[r] = RowMask(row, 6);
            _fullRow[r] = RowMask(row, 7);
            for (int i = 0; i < P; ++i) seen |= row[i];
        }
    }
    _allBits = seen;
}

void ChunkMesher::ComputeSky() {
    // Highest occluding cell per column, found a whole row of columns at a time.
    _columnTop.fill(-1);
    for (int pz = 0; pz < P; ++pz) {
        std::uint32_t found = 0;
        for (int py = P - 1; py >= 0; --py) {
            std::uint32_t fresh = _occRow[static_cast<std::size_t>(pz + P * py)] & ~found;
            found |= fresh;
            for (; fresh; fresh &= fresh - 1)
                _columnTop[static_cast<std::size_t>(__builtin_ctz(fresh) + P * pz)] = static_cast<std::int8_t>(py);
        }
    }
}

std::uint8_t ChunkMesher::SkyAt(int px, int py, int pz) const {
    // Open sky above the highest occluder of the column; below it the light
    // fades with depth, and a neighbouring open column lets some in sideways.
    auto columnLight = [&](int x, int z) -> int {
        if (x < 0 || x >= P || z < 0 || z >= P) return 0;
        const int top = _columnTop[static_cast<std::size_t>(x + P * z)];
        if (py > top) return 15;
        return std::max(2, 15 - 2 * (top - py + 1));
    };
    int light = columnLight(px, pz);
    if (light < 15) {
        light = std::max({light, columnLight(px + 1, pz) - 2, columnLight(px - 1, pz) - 2, columnLight(px, pz + 1) - 2,
                          columnLight(px, pz - 1) - 2});
    }
    return static_cast<std::uint8_t>(light);
}

void ChunkMesher::ComputeBlockLight() {
    const auto& types = _types->All();
    _hasBlockLight = false;
    if (!(_allBits & MeshTypeTable::Emits)) return;
    std::vector<int> queue;
    for (int i = 0; i < PaddedVolume; ++i) {
        const VoxelTypeId t = _type[static_cast<std::size_t>(i)];
        const std::uint8_t e = t < types.size() ? types[t].emission : 0;
        if (e > 0) {
            if (!_hasBlockLight) {
                _blockLight.fill(0);
                _hasBlockLight = true;
            }
            _blockLight[static_cast<std::size_t>(i)] = e;
            queue.push_back(i);
        }
    }
    if (!_hasBlockLight) return;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int i = queue[q];
        const int level = _blockLight[static_cast<std::size_t>(i)];
        if (level <= 1) continue;
        const int x = i % P, z = (i / P) % P, y = i / PP;
        const int next[6][3] = {{x + 1, y, z}, {x - 1, y, z}, {x, y + 1, z}, {x, y - 1, z}, {x, y, z + 1}, {x, y, z - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= P || n[1] < 0 || n[1] >= P || n[2] < 0 || n[2] >= P) continue;
            const int ni = n[0] + P * n[2] + PP * n[1];
            if (_cellBits[static_cast<std::size_t>(ni)] & MeshTypeTable::Occludes) continue;
            if (_blockLight[static_cast<std::size_t>(ni)] >= level - 1) continue;
            _blockLight[static_cast<std::size_t>(ni)] = static_cast<std::uint8_t>(level - 1);
            queue.push_back(ni);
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

    const auto& types = _types->All();
    auto info = [&](VoxelTypeId t) -> const MeshTypeInfo& { return t < types.size() ? types[t] : types.front(); };

    // Pass 1: find the visible faces (cell, face; face 6 = crossed plant) per pass.
    for (auto& list : _faces) list.clear();
    constexpr std::uint32_t Inner = 0x1FFFEu;  // padded x 1..16
    auto& opaqueFaces = _faces[static_cast<std::size_t>(MeshPass::Opaque)];
    for (int y = 0; y < 16; ++y) {
        for (int z = 0; z < 16; ++z) {
            const int row = (z + 1) + P * (y + 1);
            const std::uint32_t occ = _occRow[static_cast<std::size_t>(row)];
            const std::uint32_t full = _fullRow[static_cast<std::size_t>(row)] & Inner;
            if (!full) continue;
            // Occluding cells: a face shows where the neighbour does not occlude (whole row at once).
            const std::uint32_t solid = occ & Inner;
            const std::uint32_t visible[6] = {
                solid & ~(occ >> 1), solid & ~(occ << 1),
                solid & ~_occRow[static_cast<std::size_t>(row + P)], solid & ~_occRow[static_cast<std::size_t>(row - P)],
                solid & ~_occRow[static_cast<std::size_t>(row + 1)], solid & ~_occRow[static_cast<std::size_t>(row - 1)]};
            for (int f = 0; f < 6; ++f) {
                for (std::uint32_t m = visible[f]; m; m &= m - 1) {
                    const int px = __builtin_ctz(m);
                    opaqueFaces.push_back((static_cast<std::uint32_t>(row * P + px) << 3) | static_cast<std::uint32_t>(f));
                }
            }
            // Water (and plants standing in it): a face shows where the neighbour is neither wet nor occluding.
            const std::uint32_t wet = _wetRow[static_cast<std::size_t>(row)];
            const std::uint32_t waterCells = wet & Inner;
            if (waterCells) {
                auto& waterFaces = _faces[static_cast<std::size_t>(MeshPass::Water)];
                auto blocks = [&](int r) {
                    return _occRow[static_cast<std::size_t>(r)] | _wetRow[static_cast<std::size_t>(r)];
                };
                const std::uint32_t around = occ | wet;
                const std::uint32_t shown[6] = {waterCells & ~(around >> 1), waterCells & ~(around << 1),
                                                waterCells & ~blocks(row + P),  waterCells & ~blocks(row - P),
                                                waterCells & ~blocks(row + 1),  waterCells & ~blocks(row - 1)};
                for (int f = 0; f < 6; ++f)
                    for (std::uint32_t m = shown[f]; m; m &= m - 1)
                        waterFaces.push_back((static_cast<std::uint32_t>(row * P + __builtin_ctz(m)) << 3) | static_cast<std::uint32_t>(f));
            }
            // Everything else (glass, leaves, slabs, plants, outlines) cell by cell.
            for (std::uint32_t m = full & ~solid & ~_waterRow[static_cast<std::size_t>(row)]; m; m &= m - 1) {
                const int pi = row * P + __builtin_ctz(m);
                const VoxelTypeId t = _type[static_cast<std::size_t>(pi)];
                const MeshTypeInfo& ti = info(t);
                auto& list = _faces[static_cast<std::size_t>(ti.pass)];
                const auto key = static_cast<std::uint32_t>(pi) << 3;
                if (ti.plant) {
                    list.push_back(key | 6u);
                    continue;
                }
                const bool fullCell = ti.bottom == 0.0f && ti.top == 1.0f;
                for (int f = 0; f < 6; ++f) {
                    // The cut face of a half slab lies inside the cell: nothing hides it.
                    const bool cutFace = (f == 2 && ti.top < 1.0f) || (f == 3 && ti.bottom > 0.0f);
                    if (!cutFace) {
                        const int ni = pi + FaceStep[static_cast<std::size_t>(f)];
                        const std::uint8_t nb = _cellBits[static_cast<std::size_t>(ni)];
                        if (nb & MeshTypeTable::Occludes) continue;
                        if (ti.outline) {
                            if (nb & MeshTypeTable::Outline) continue;
                        } else if (_type[static_cast<std::size_t>(ni)] == t && (fullCell || f < 2 || f > 3)) {
                            continue;  // glass next to glass, slab beside the same slab
                        }
                    }
                    list.push_back(key | static_cast<std::uint32_t>(f));
                }
            }
        }
    }

    // Pass 2: write the quads straight into exactly sized meshes.
    const VoxelCell* centreCells = centre->IsUniform() ? nullptr : centre->CellsIfExpanded().data();
    for (std::size_t p = 0; p < _faces.size(); ++p) {
        const auto& list = _faces[p];
        Engine::MeshData& out = result.Passes[p];
        if (list.empty()) continue;
        const std::size_t quads = list.size() * (p == static_cast<std::size_t>(MeshPass::Plants) ? 2 : 1);
        out.vertices.resize(quads * 4);
        out.indices.resize(quads * 6);
        VoxelVertex* vert = out.vertices.data();
        std::uint32_t* idx = out.indices.data();
        std::uint32_t base = 0;
        auto quad = [&](bool flip) {
            const std::uint32_t a = flip ? base + 1 : base;
            idx[0] = a;
            idx[1] = base + (flip ? 2u : 1u);
            idx[2] = base + (flip ? 3u : 2u);
            idx[3] = a;
            idx[4] = base + (flip ? 3u : 2u);
            idx[5] = flip ? base : base + 3;
            idx += 6;
            vert += 4;
            base += 4;
        };
        for (const std::uint32_t entry : list) {
            const int pi = static_cast<int>(entry >> 3);
            const int f = static_cast<int>(entry & 7);
            const int x = pi % P - 1, z = (pi / P) % P - 1, y = pi / PP - 1;
            const VoxelTypeId t = _type[static_cast<std::size_t>(pi)];
            // A water face of a plant cell is drawn with the water's look.
            const bool waterPass = p == static_cast<std::size_t>(MeshPass::Water);
            const bool plantInWater = waterPass && !(_cellBits[static_cast<std::size_t>(pi)] & MeshTypeTable::Water);
            const MeshTypeInfo& ti = plantInWater ? _types->WaterLook() : info(t);
            const VoxelCell& cell = centreCells ? centreCells[VoxelIndex(x, y, z)] : centre->Fill();
            const Color32 baseTint = cell.Tint != White && !plantInWater ? cell.Tint : ti.tint;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);

            if (f == 6) {
                const std::uint8_t sky = SkyAt(x + 1, y + 1, z + 1);
                const std::uint8_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(pi)] : 0;
                const float a = 0.15f, b = 0.85f;
                const float diag[2][4] = {{a, a, b, b}, {a, b, b, a}};
                for (const auto& d : diag) {
                    const float xs[4] = {d[0], d[0], d[2], d[2]};
                    const float zs[4] = {d[1], d[1], d[3], d[3]};
                    const float ys[4] = {0, 1, 1, 0};
                    for (int c = 0; c < 4; ++c)
                        vert[c] = VoxelVertex{fx + xs[c], fy + ys[c], fz + zs[c], c < 2 ? 0.0f : 1.0f, ys[c], ti.textures[0], 6, 3,
                                              baseTint, sky, blk, 0, static_cast<std::uint8_t>(ti.sways ? 2 : 0)};
                    quad(false);
                }
                continue;
            }

            const std::uint8_t level = ti.water ? cell.WaterLevel() : 0;
            const bool waterCovered = ti.water && (_cellBits[static_cast<std::size_t>(pi + PP)] & MeshTypeTable::Wet);
            const float bottom = ti.water ? 0.0f : ti.bottom;
            const float top = ti.water ? (waterCovered ? 1.0f : static_cast<float>(std::max(1, static_cast<int>(level))) * (1.0f / 15.0f)) : ti.top;
            std::uint32_t tint = baseTint;
            if (ti.water) tint = WithAlpha(baseTint, std::min<std::uint8_t>(static_cast<std::uint8_t>(baseTint >> 24), 200));
            if (ti.outline) tint = WithAlpha(baseTint, 110);
            const std::uint8_t vertexLevel = static_cast<std::uint8_t>(ti.water && (f == 2 || !waterCovered) ? level : 0);
            const std::uint8_t vertexFlags = static_cast<std::uint8_t>(ti.outline ? 1 : 0);

            const int ni = pi + FaceStep[static_cast<std::size_t>(f)];
            const auto& fn = FaceNormal[static_cast<std::size_t>(f)];
            const std::uint8_t sky = SkyAt(x + 1 + fn[0], y + 1 + fn[1], z + 1 + fn[2]);
            const std::uint8_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(ni)] : 0;
            const std::uint16_t layer = ti.textures[static_cast<std::size_t>(f)];
            const bool sideFace = f != 2 && f != 3;
            int ao[4];
            const std::uint8_t* front = &_cellBits[static_cast<std::size_t>(ni)];
            const auto& steps = AoStep.v[f];
            const auto& corners = FaceCornersF[static_cast<std::size_t>(f)];
            for (int c = 0; c < 4; ++c) {
                const int s1 = front[steps[c][0]] & MeshTypeTable::Occludes;
                const int s2 = front[steps[c][1]] & MeshTypeTable::Occludes;
                const int cn = front[steps[c][2]] & MeshTypeTable::Occludes;
                ao[c] = (s1 & s2) ? 0 : 3 - (s1 + s2 + cn);
                const auto& corner = corners[static_cast<std::size_t>(c)];
                const float cy = corner[1] != 0.0f ? top : bottom;
                // Side faces show the slice of the texture the block fills.
                vert[c] = VoxelVertex{fx + corner[0], fy + cy, fz + corner[2], CornerUV[static_cast<std::size_t>(c)][0],
                                      sideFace ? cy : CornerUV[static_cast<std::size_t>(c)][1], layer,
                                      static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(ao[c]), tint, sky, blk,
                                      vertexLevel, vertexFlags};
            }
            // Split the quad along the brighter diagonal so AO interpolates evenly.
            quad(ao[0] + ao[2] < ao[1] + ao[3]);
        }
    }
    return result;
}

}  // namespace Voxel
