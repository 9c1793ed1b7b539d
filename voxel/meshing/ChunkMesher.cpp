#include "voxel/meshing/ChunkMesher.h"

#include <algorithm>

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
constexpr std::array<std::array<float, 2>, 4> CornerUV{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

// For each face and corner: padded offsets (from the cell in front of the
// face) of the two side cells and the diagonal cell that shade that corner.
struct AoOffsets {
    std::array<std::array<std::array<int, 3>, 4>, 6> v{};
};
constexpr AoOffsets MakeAo() {
    AoOffsets ao{};
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        for (int c = 0; c < 4; ++c) {
            int d[3] = {0, 0, 0};
            int t[2] = {0, 0};
            int ti = 0;
            for (int a = 0; a < 3; ++a) {
                if (a == axis) continue;
                t[ti++] = a;
            }
            const auto& corner = FaceCorners[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)];
            int s1[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
            s1[t[0]] = corner[static_cast<std::size_t>(t[0])] ? 1 : -1;
            s2[t[1]] = corner[static_cast<std::size_t>(t[1])] ? 1 : -1;
            for (int a = 0; a < 3; ++a) d[a] = s1[a] + s2[a];
            auto off = [](const int* o) { return o[0] + P * o[2] + PP * o[1]; };
            ao.v[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)] = {off(s1), off(s2), off(d)};
        }
    }
    return ao;
}
constexpr AoOffsets Ao = MakeAo();

std::uint32_t WithAlpha(Color32 c, std::uint8_t alpha) { return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24); }

struct Emitter {
    Engine::MeshData* mesh;
    void Quad(const std::array<VoxelVertex, 4>& v, bool flip) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), v.begin(), v.end());
        if (flip) {
            mesh->indices.insert(mesh->indices.end(), {base + 1, base + 2, base + 3, base + 1, base + 3, base});
        } else {
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
};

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
        m.emission = t.LightEmission;
        m.tint = t.TintColor;
        m.textures = t.Textures;
        if (m.outline) m.pass = MeshPass::Outline;
        else if (m.water) m.pass = MeshPass::Water;
        else if (m.plant) m.pass = MeshPass::Plants;
        else if (t.RenderType == RenderType::Cutout) m.pass = MeshPass::Cutout;
        else m.pass = MeshPass::Opaque;
    }
}

void ChunkMesher::Gather(const MeshInput& input) {
    auto slotFor = [](int c, int& local) {
        if (c < 0) { local = 15; return -1; }
        if (c > 15) { local = 0; return 1; }
        local = c;
        return 0;
    };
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
                if (!chunk) {
                    std::fill_n(&_type[static_cast<std::size_t>(rowStart + px0)], count, EmptyType);
                    std::fill_n(&_flags[static_cast<std::size_t>(rowStart + px0)], count, std::uint8_t{0});
                    continue;
                }
                if (chunk->IsUniform()) {
                    std::fill_n(&_type[static_cast<std::size_t>(rowStart + px0)], count, chunk->Fill().Type);
                    std::fill_n(&_flags[static_cast<std::size_t>(rowStart + px0)], count, chunk->Fill().Flags);
                    continue;
                }
                const auto cells = chunk->CellsIfExpanded();
                const int li = VoxelIndex(lx0, ly, lz);
                for (int i = 0; i < count; ++i) {
                    const VoxelCell& c = cells[static_cast<std::size_t>(li + i)];
                    _type[static_cast<std::size_t>(rowStart + px0 + i)] = c.Type;
                    _flags[static_cast<std::size_t>(rowStart + px0 + i)] = c.Flags;
                }
            }
        }
    }
}

void ChunkMesher::ComputeSky() {
    const auto& types = _types->All();
    for (int pz = 0; pz < P; ++pz) {
        for (int px = 0; px < P; ++px) {
            std::int8_t top = -1;
            for (int py = P - 1; py >= 0; --py) {
                const VoxelTypeId t = _type[static_cast<std::size_t>(px + P * pz + PP * py)];
                if (t < types.size() && types[t].occludes) {
                    top = static_cast<std::int8_t>(py);
                    break;
                }
            }
            _columnTop[static_cast<std::size_t>(px + P * pz)] = top;
        }
    }
}

std::uint8_t ChunkMesher::SkyAt(int pi) const {
    // Open sky above the highest occluder of the column; below it the light
    // fades with depth, and a neighbouring open column lets some in sideways.
    const int py = pi / PP;
    const int rest = pi % PP;
    const int pz = rest / P;
    const int px = rest % P;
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
            const VoxelTypeId t = _type[static_cast<std::size_t>(ni)];
            if (t < types.size() && types[t].occludes) continue;
            if (_blockLight[static_cast<std::size_t>(ni)] >= level - 1) continue;
            _blockLight[static_cast<std::size_t>(ni)] = static_cast<std::uint8_t>(level - 1);
            queue.push_back(ni);
        }
    }
}

ChunkMesh ChunkMesher::Build(const MeshInput& input) {
    ChunkMesh mesh;
    mesh.Key = input.key;
    mesh.Origin = glm::dvec3(input.key.MinCell());
    const ChunkVoxels* centre = input.chunks[MeshInput::CentreSlot].get();
    if (!centre || centre->AllEmpty()) return mesh;
    if (centre->IsUniform() && _types->Get(centre->Fill().Type).occludes) {
        // A solid block of one type: only faces towards open neighbours can show.
        bool anyOpen = false;
        for (int s = 0; s < 27 && !anyOpen; ++s) {
            const ChunkVoxels* n = input.chunks[static_cast<std::size_t>(s)].get();
            anyOpen = !n || !n->IsUniform() || !_types->Get(n->Fill().Type).occludes;
        }
        if (!anyOpen) return mesh;
    }

    Gather(input);
    ComputeSky();
    ComputeBlockLight();

    const auto& types = _types->All();
    auto info = [&](VoxelTypeId t) -> const MeshTypeInfo& { return t < types.size() ? types[t] : types.front(); };

    for (int y = 0; y < 16; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                const int pi = Pad(x, y, z);
                const VoxelTypeId t = _type[static_cast<std::size_t>(pi)];
                if (t == EmptyType) continue;
                const MeshTypeInfo& ti = info(t);
                const VoxelCell& cell = centre->Get(x, y, z);
                const Color32 baseTint = cell.Tint != White ? cell.Tint : ti.tint;
                Emitter out{&mesh.Pass(ti.pass)};

                if (ti.plant) {
                    const std::uint8_t sky = SkyAt(pi);
                    const std::uint8_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(pi)] : 0;
                    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
                    const float a = 0.15f, b = 0.85f;
                    const std::array<std::array<float, 4>, 2> diag{{{a, a, b, b}, {a, b, b, a}}};
                    for (const auto& d : diag) {
                        std::array<VoxelVertex, 4> v{};
                        const float xs[4] = {d[0], d[0], d[2], d[2]};
                        const float zs[4] = {d[1], d[1], d[3], d[3]};
                        const float ys[4] = {0, 1, 1, 0};
                        for (int c = 0; c < 4; ++c) {
                            v[static_cast<std::size_t>(c)] = VoxelVertex{fx + xs[c], fy + ys[c], fz + zs[c],
                                                                         c < 2 ? 0.0f : 1.0f, ys[c], ti.textures[0], 6, 3,
                                                                         baseTint, sky, blk, 0,
                                                                         static_cast<std::uint8_t>(ti.sways ? 2 : 0)};
                        }
                        out.Quad(v, false);
                    }
                    continue;
                }

                const std::uint8_t level = ti.water ? static_cast<std::uint8_t>(_flags[static_cast<std::size_t>(pi)] & WaterLevelMask) : 0;
                const bool waterCovered = ti.water && info(_type[static_cast<std::size_t>(pi + PP)]).water;
                const float waterTop = ti.water && !waterCovered ? std::max(1, static_cast<int>(level)) / 15.0f : 1.0f;

                for (int f = 0; f < 6; ++f) {
                    const int ni = pi + FaceStep[static_cast<std::size_t>(f)];
                    const VoxelTypeId nt = _type[static_cast<std::size_t>(ni)];
                    const MeshTypeInfo& nInfo = info(nt);
                    if (nInfo.occludes) continue;
                    if (ti.water) {
                        if (nInfo.water) continue;
                    } else if (ti.outline) {
                        if (nInfo.outline) continue;
                    } else if (!ti.occludes) {
                        if (nt == t) continue;  // glass next to glass
                    }

                    const std::uint8_t sky = SkyAt(ni);
                    const std::uint8_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(ni)] : 0;
                    std::array<VoxelVertex, 4> v{};
                    std::array<int, 4> ao{};
                    for (int c = 0; c < 4; ++c) {
                        const auto& corner = FaceCorners[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)];
                        const auto& o = Ao.v[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)];
                        const bool s1 = info(_type[static_cast<std::size_t>(ni + o[0])]).occludes;
                        const bool s2 = info(_type[static_cast<std::size_t>(ni + o[1])]).occludes;
                        const bool cn = info(_type[static_cast<std::size_t>(ni + o[2])]).occludes;
                        ao[static_cast<std::size_t>(c)] = (s1 && s2) ? 0 : 3 - (static_cast<int>(s1) + static_cast<int>(s2) + static_cast<int>(cn));
                        const float cy = corner[1] ? waterTop : 0.0f;
                        std::uint32_t tint = baseTint;
                        if (ti.water) tint = WithAlpha(baseTint, std::min<std::uint8_t>(static_cast<std::uint8_t>(baseTint >> 24), 200));
                        if (ti.outline) tint = WithAlpha(baseTint, 110);
                        v[static_cast<std::size_t>(c)] = VoxelVertex{
                            static_cast<float>(x + corner[0]), static_cast<float>(y) + cy, static_cast<float>(z + corner[2]),
                            CornerUV[static_cast<std::size_t>(c)][0], CornerUV[static_cast<std::size_t>(c)][1] * (corner[1] ? waterTop : 1.0f),
                            ti.textures[static_cast<std::size_t>(f)], static_cast<std::uint8_t>(f),
                            static_cast<std::uint8_t>(ao[static_cast<std::size_t>(c)]), tint, sky, blk,
                            static_cast<std::uint8_t>(ti.water && (f == 2 || !waterCovered) ? level : 0),
                            static_cast<std::uint8_t>(ti.outline ? 1 : 0)};
                    }
                    // Split the quad along the brighter diagonal so AO interpolates evenly.
                    out.Quad(v, ao[0] + ao[2] < ao[1] + ao[3]);
                }
            }
        }
    }
    (void)FaceNormal;
    return mesh;
}

}  // namespace Voxel
