#include <algorithm>
#include <cstddef>
#include <cstring>

#include "voxel/meshing/ChunkMesher.h"
#include "voxel/meshing/FaceTables.h"

// Turns the visible faces the mesher found into vertices and indices.
namespace Voxel {
namespace {

using Engine::MeshPass;
using Engine::VoxelVertex;
using namespace FaceTables;

constexpr int Pad(int x, int y, int z) {
    return (x + 1) + P * (z + 1) + PP * (y + 1);
}

std::uint32_t WithAlpha(Color32 c, std::uint8_t alpha) {
    return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
}

// Two triangles over the quad's four vertices from `base`; `flip` splits it
// along the other diagonal.
inline void WriteQuadIndices(std::uint32_t*& idx, std::uint32_t& base, bool flip) {
    const std::uint32_t a = flip ? base + 1 : base;
    const std::uint32_t b = base + (flip ? 2u : 1u);
    const std::uint32_t c = base + (flip ? 3u : 2u);
    const std::uint32_t d = flip ? base : base + 3;
    idx[0] = a;
    idx[1] = b;
    idx[2] = c;
    idx[3] = a;
    idx[4] = c;
    idx[5] = d;
    idx += 6;
    base += 4;
}

// What the four vertices of a face share.
struct VertexTail {
    std::uint16_t layer;
    std::uint8_t normal;
    std::uint32_t tint;
    std::uint8_t sky, block, waterLevel, flags;
};

static_assert(offsetof(VoxelVertex, layer) == 20 && offsetof(VoxelVertex, normal) == 22 &&
              offsetof(VoxelVertex, ao) == 23 && offsetof(VoxelVertex, tint) == 24 &&
              offsetof(VoxelVertex, skyLight) == 28 && offsetof(VoxelVertex, blockLight) == 29 &&
              offsetof(VoxelVertex, waterLevel) == 30 && offsetof(VoxelVertex, flags) == 31);
inline void WriteVertex(VoxelVertex* out, float x, float y, float z, float u, float v, std::uint8_t ao,
                        const VertexTail& t) {
    // Straight into the vertex, part by part: building it elsewhere and
    // copying it whole would read back stores that have not landed yet.
    out->x = x;
    out->y = y;
    out->z = z;
    out->u = u;
    out->v = v;
    const std::uint32_t mid =
        t.layer | (static_cast<std::uint32_t>(t.normal) << 16) | (static_cast<std::uint32_t>(ao) << 24);
    const std::uint64_t end =
        t.tint | (static_cast<std::uint64_t>(t.sky) << 32) | (static_cast<std::uint64_t>(t.block) << 40) |
        (static_cast<std::uint64_t>(t.waterLevel) << 48) | (static_cast<std::uint64_t>(t.flags) << 56);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::memcpy(bytes + offsetof(VoxelVertex, layer), &mid, sizeof mid);
    std::memcpy(bytes + offsetof(VoxelVertex, tint), &end, sizeof end);
}

// The shading bits of the eight cells around the one in front of a face, as one byte.
template <int F>
inline unsigned RingByte(const std::uint8_t* front) {
    constexpr auto& ring = Ring[F];
    constexpr int S = MeshTypeTable::ShadesBit;
    return ((front[ring[0]] >> S) & 1u) | (((front[ring[1]] >> S) & 1u) << 1) | (((front[ring[2]] >> S) & 1u) << 2) |
           (((front[ring[3]] >> S) & 1u) << 3) | (((front[ring[4]] >> S) & 1u) << 4) |
           (((front[ring[5]] >> S) & 1u) << 5) | (((front[ring[6]] >> S) & 1u) << 6) |
           (((front[ring[7]] >> S) & 1u) << 7);
}

}  // namespace

template <int F, bool Plain>
void ChunkMesher::WriteFaces(const FaceList& cells, const ChunkVoxels& centre, bool waterPass, QuadWriter& w) {
    // Everything the loop reads, in locals: the vertex stores could otherwise
    // alias the mesher's own fields and force reloads.
    const MeshTypeInfo* types = _types->All().data();
    const std::size_t typeCount = _types->All().size();
    const MeshTypeInfo& waterLook = _types->WaterLook();
    const VoxelCell* centreCells = centre.IsUniform() ? nullptr : centre.CellsIfExpanded().data();
    const VoxelCell fill = centre.Fill();
    const std::uint8_t* bitsGrid = _cellBits.data();
    const VoxelTypeId* typeGrid = _type.data();
    const std::uint8_t* blockLight = _hasBlockLight ? _blockLight.data() : nullptr;
    VoxelVertex* vert = w.vert;
    std::uint32_t* idx = w.idx;
    std::uint32_t base = w.base;

    constexpr int Step = FaceStep[F];
    constexpr auto& fn = Normal[F];
    constexpr bool SideFace = F != 2 && F != 3;
    constexpr auto& corners = CornerOffsets[F];

    for (int i = 0; i < cells.count; ++i) {
        const int local = cells.cells[static_cast<std::size_t>(i)];
        const int x = IndexX(local), y = IndexY(local), z = IndexZ(local);
        const int pi = Pad(x, y, z);
        const VoxelTypeId t = typeGrid[pi];
        // A water face of a plant cell is drawn with the water's look.
        const bool plantInWater = !Plain && waterPass && !(bitsGrid[pi] & MeshTypeTable::Water);
        const MeshTypeInfo& ti = plantInWater ? waterLook : (t < typeCount ? types[t] : types[0]);
        const VoxelCell& cell = centreCells ? centreCells[local] : fill;
        const Color32 baseTint = cell.Tint != White && !plantInWater ? cell.Tint : ti.tint;

        std::uint8_t vertexLevel = 0;
        float bottom = ti.bottom, top = ti.top;
        std::uint32_t tint = baseTint;
        if (!Plain && ti.water) {
            const std::uint8_t level = cell.WaterLevel();
            const bool covered = bitsGrid[pi + PP] & MeshTypeTable::Wet;
            bottom = 0.0f;
            top = covered ? 1.0f : static_cast<float>(std::max(1, static_cast<int>(level))) * (1.0f / 15.0f);
            tint = WithAlpha(baseTint, std::min<std::uint8_t>(static_cast<std::uint8_t>(baseTint >> 24), 200));
            vertexLevel = F == 2 || !covered ? level : 0;
        }
        if (!Plain && ti.outline) tint = WithAlpha(baseTint, 110);

        const int ni = pi + Step;
        const unsigned shading = Shading[F][RingByte<F>(bitsGrid + ni)];
        const int fpx = x + 1 + fn[0], fpy = y + 1 + fn[1], fpz = z + 1 + fn[2];
        const std::uint8_t sky = SkyAt(fpx, fpy, fpz);
        const std::uint8_t blk = blockLight ? blockLight[ni] : 0;
        const VertexTail tail{static_cast<std::uint16_t>(ti.textures[F]),
                              static_cast<std::uint8_t>(F),
                              tint,
                              sky,
                              blk,
                              vertexLevel,
                              static_cast<std::uint8_t>(!Plain && ti.outline ? 1 : 0)};
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c) {
            const CornerOffset& corner = corners[static_cast<std::size_t>(c)];
            const float cy = corner.up ? top : bottom;
            // Side faces show the slice of the texture the block fills.
            const float v = SideFace ? cy : CornerUV[static_cast<std::size_t>(c)][1];
            WriteVertex(vert + c, fx + corner.x, fy + cy, fz + corner.z, CornerUV[static_cast<std::size_t>(c)][0], v,
                        static_cast<std::uint8_t>((shading >> (2 * c)) & 3u), tail);
        }
        vert += 4;
        WriteQuadIndices(idx, base, (shading & 256u) != 0);
    }
    w = {vert, idx, base};
}

void ChunkMesher::WritePlants(const FaceList& cells, const ChunkVoxels& centre, QuadWriter& w) {
    const auto& types = _types->All();
    const VoxelCell* centreCells = centre.IsUniform() ? nullptr : centre.CellsIfExpanded().data();
    for (int i = 0; i < cells.count; ++i) {
        const int local = cells.cells[static_cast<std::size_t>(i)];
        const int x = IndexX(local), y = IndexY(local), z = IndexZ(local);
        const int pi = Pad(x, y, z);
        const VoxelTypeId t = _type[static_cast<std::size_t>(pi)];
        const MeshTypeInfo& ti = t < types.size() ? types[t] : types.front();
        const VoxelCell& cell = centreCells ? centreCells[local] : centre.Fill();
        const Color32 tint = cell.Tint != White ? cell.Tint : ti.tint;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        const std::uint8_t sky = SkyAt(x + 1, y + 1, z + 1);
        const std::uint8_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(pi)] : 0;
        const VertexTail tail{ti.textures[0], 6, tint, sky, blk, 0, static_cast<std::uint8_t>(ti.sways ? 2 : 0)};
        // Two quads crossing the cell's diagonals.
        const float a = 0.15f, b = 0.85f;
        const float diag[2][4] = {{a, a, b, b}, {a, b, b, a}};
        for (const auto& d : diag) {
            const float xs[4] = {d[0], d[0], d[2], d[2]};
            const float zs[4] = {d[1], d[1], d[3], d[3]};
            const float ys[4] = {0, 1, 1, 0};
            for (int c = 0; c < 4; ++c)
                WriteVertex(w.vert + c, fx + xs[c], fy + ys[c], fz + zs[c], c < 2 ? 0.0f : 1.0f, ys[c], 3, tail);
            w.vert += 4;
            WriteQuadIndices(w.idx, w.base, false);
        }
    }
}

template <bool Plain>
void ChunkMesher::WritePass(const FaceLists& lists, const ChunkVoxels& centre, bool waterPass, QuadWriter& w) {
    WriteFaces<0, Plain>(lists[0], centre, waterPass, w);
    WriteFaces<1, Plain>(lists[1], centre, waterPass, w);
    WriteFaces<2, Plain>(lists[2], centre, waterPass, w);
    WriteFaces<3, Plain>(lists[3], centre, waterPass, w);
    WriteFaces<4, Plain>(lists[4], centre, waterPass, w);
    WriteFaces<5, Plain>(lists[5], centre, waterPass, w);
    WritePlants(lists[6], centre, w);
}

void ChunkMesher::WriteQuads(const ChunkVoxels& centre, ChunkMesh& mesh) {
    for (std::size_t p = 0; p < _faces.size(); ++p) {
        const FaceLists& lists = _faces[p];
        std::size_t quads = 0;
        for (int f = 0; f < 6; ++f) quads += static_cast<std::size_t>(lists[static_cast<std::size_t>(f)].count);
        quads += 2 * static_cast<std::size_t>(lists[6].count);
        if (quads == 0) continue;
        // Exactly sized; every vertex and index is then written once.
        Engine::MeshData& out = mesh.Passes[p];
        out.vertices.resize(quads * 4);
        out.indices.resize(quads * 6);
        QuadWriter w{out.vertices.data(), out.indices.data(), 0};
        const bool waterPass = p == static_cast<std::size_t>(MeshPass::Water);
        if (p == static_cast<std::size_t>(MeshPass::Opaque) || p == static_cast<std::size_t>(MeshPass::Cutout))
            WritePass<true>(lists, centre, waterPass, w);
        else
            WritePass<false>(lists, centre, waterPass, w);
    }
}

}  // namespace Voxel
