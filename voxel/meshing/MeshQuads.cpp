#include <algorithm>
#include <cstddef>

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

}  // namespace

template <int F>
unsigned ChunkMesher::Neighbourhood(int fx, int fy, int fz) const {
    const std::uint32_t* s = _shadeRow.data() + fz + P * fy;
    if constexpr (F < 2) {
        // Both tangents (y, z) run across the rows: one bit from each of eight rows.
        unsigned m = 0;
        for (int b = -1; b <= 1; ++b)
            for (int a = -1; a <= 1; ++a)
                if (a != 0 || b != 0) m |= ((s[b + P * a] >> fx) & 1u) << NeighbourBit(a, b);
        return m;
    } else {
        // The first tangent is x, along the rows: three bits from each of three rows.
        constexpr int Step = F < 4 ? 1 : P;  // the second tangent: z for y faces, y for z faces
        const int shift = fx - 1;
        return ((s[-Step] >> shift) & 7u) | ((s[0] >> shift) & 7u) << 3 | ((s[Step] >> shift) & 7u) << 6;
    }
}

template <int F, ChunkMesher::FaceKind Kind>
Engine::ChunkFace ChunkMesher::FaceAt(int x, int y, int z, const VoxelCell& cell) const {
    constexpr auto& n = Normal[F];
    const int fx = x + 1 + n[0], fy = y + 1 + n[1], fz = z + 1 + n[2];
    const std::uint32_t shading = Shading[F][Neighbourhood<F>(fx, fy, fz)];
    const std::uint32_t sky = SkyAt(fx, fy, fz);
    const std::uint32_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(fx + P * fz + PP * fy)] : 0u;
    Engine::ChunkFace face;
    face.words[0] = CellWord(x, y, z, F);
    if constexpr (Kind == FaceKind::Plain) {
        const MeshTypeInfo& ti = _types->Get(cell.Type);
        face.words[1] = shading | sky << 9 | blk << 13;
        face.words[2] = cell.Tint != White ? cell.Tint : ti.tint;
        face.words[3] = ti.faceWords[F];
    } else {
        // A water face of a plant cell is drawn with the water's look.
        const bool plantInWater = Kind == FaceKind::Water && !((_waterRows[z + ChunkSize * y] >> x) & 1u);
        const MeshTypeInfo& ti = plantInWater ? _types->WaterLook() : _types->Get(cell.Type);
        const Color32 baseTint = cell.Tint != White && !plantInWater ? cell.Tint : ti.tint;
        std::uint32_t vertexLevel = 0;
        int bottom = ti.bottom30, top = ti.top30;
        std::uint32_t tint = baseTint;
        if (ti.water) {
            const std::uint8_t level = cell.WaterLevel();
            const bool covered = (_wetRow[static_cast<std::size_t>((z + 1) + P * (y + 2))] >> (x + 1)) & 1u;
            bottom = 0;
            top = covered ? 30 : 2 * std::max(1, static_cast<int>(level));
            tint = WithAlpha(baseTint, std::min<std::uint8_t>(static_cast<std::uint8_t>(baseTint >> 24), 200));
            vertexLevel = F == 2 || !covered ? level : 0;
        }
        if (ti.outline) tint = WithAlpha(baseTint, 110);
        const std::uint32_t flags = ti.outline ? 1u : 0u;
        face.words[1] = shading | sky << 9 | blk << 13 | vertexLevel << 17 | flags << 21;
        face.words[2] = tint;
        face.words[3] = static_cast<std::uint32_t>(ti.textures[F]) | static_cast<std::uint32_t>(bottom) << 16 |
                        static_cast<std::uint32_t>(top) << 21;
    }
    return face;
}

template <int F>
std::size_t ChunkMesher::MergeSlice(std::array<std::uint16_t, ChunkSize>& rows, std::uint32_t usedRows,
                                    std::size_t at) {
    // Faces merge only when everything but the position is equal (AO,
    // light, texture, tint): the merged quad looks exactly like its cells.
    const Engine::ChunkFace* grid = _slice.data();
    Engine::ChunkFace* out = _out.data() + at;
    auto same = [](const Engine::ChunkFace& a, const Engine::ChunkFace& b) {
        return a.words[1] == b.words[1] && a.words[2] == b.words[2] && a.words[3] == b.words[3];
    };
    // A side face not filling its cell (a slab, shallow water) stacks with
    // no other: up is along the bits for x faces, along the rows for z faces.
    constexpr bool Side = F != 2 && F != 3;
    constexpr std::uint32_t FullHeight = 30u << 5;  // bottom 0, top 30
    for (; usedRows; usedRows &= usedRows - 1) {
        const int b = __builtin_ctz(usedRows);
        while (rows[static_cast<std::size_t>(b)]) {
            const std::uint32_t m = rows[static_cast<std::size_t>(b)];
            const int a0 = __builtin_ctz(m);
            const Engine::ChunkFace& first = grid[b * ChunkSize + a0];
            const bool stacks = !Side || (first.words[3] >> 16) == FullHeight;
            const unsigned flat = FlatAlong[F][first.words[1] & 0xFFu];
            const int maxWidth = (flat & 1u) && (stacks || F > 1) ? ChunkSize : 1;
            const int maxHeight = (flat & 2u) && (stacks || F < 4) ? ChunkSize : 1;
            int width = 1;
            while (width < maxWidth && ((m >> (a0 + width)) & 1u) && same(first, grid[b * ChunkSize + a0 + width]))
                ++width;
            const auto run = static_cast<std::uint16_t>(((1u << width) - 1u) << a0);
            int height = 1;
            for (; height < maxHeight && b + height < ChunkSize; ++height) {
                const int nb = b + height;
                if ((rows[static_cast<std::size_t>(nb)] & run) != run) break;
                bool equal = true;
                for (int a = a0; a < a0 + width && equal; ++a) equal = same(first, grid[nb * ChunkSize + a]);
                if (!equal) break;
            }
            for (int r = b; r < b + height; ++r)
                rows[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(rows[static_cast<std::size_t>(r)] & ~run);
            Engine::ChunkFace quad = first;
            quad.words[0] |= static_cast<std::uint32_t>(width - 1) << WidthShift |
                             static_cast<std::uint32_t>(height - 1) << HeightShift;
            *out++ = quad;
        }
    }
    return static_cast<std::size_t>(out - _out.data());
}

template <int F, ChunkMesher::FaceKind Kind>
std::size_t ChunkMesher::WriteSlices(PassFaces& faces, const ChunkVoxels& centre, std::size_t at) {
    const VoxelCell* cells = centre.IsUniform() ? nullptr : centre.CellsIfExpanded().data();
    const VoxelCell fill = centre.Fill();
    for (std::uint32_t slices = faces.slices[F]; slices; slices &= slices - 1) {
        const int slice = __builtin_ctz(slices);
        auto& rows = faces.rows[F][static_cast<std::size_t>(slice)];
        // A slice holds at most 256 quads.
        if (_out.size() < at + ChunkSize * ChunkSize) _out.resize(std::max(2 * _out.size(), at + ChunkSize * ChunkSize));
        std::uint32_t used = 0;
        for (int b = 0; b < ChunkSize; ++b) {
            std::uint32_t m = rows[static_cast<std::size_t>(b)];
            if (!m) continue;
            used |= 1u << b;
            for (; m; m &= m - 1) {
                const int a = __builtin_ctz(m);
                const int x = F < 2 ? slice : a;
                const int y = F < 2 ? a : F < 4 ? slice : b;
                const int z = F < 4 ? b : slice;
                const VoxelCell& cell = cells ? cells[VoxelIndex(x, y, z)] : fill;
                _slice[static_cast<std::size_t>(b * ChunkSize + a)] = FaceAt<F, Kind>(x, y, z, cell);
            }
        }
        at = MergeSlice<F>(rows, used, at);
    }
    faces.slices[F] = 0;
    return at;
}

template <ChunkMesher::FaceKind Kind>
std::size_t ChunkMesher::WriteDirections(PassFaces& faces, const ChunkVoxels& centre) {
    std::size_t at = WriteSlices<0, Kind>(faces, centre, 0);
    at = WriteSlices<1, Kind>(faces, centre, at);
    at = WriteSlices<2, Kind>(faces, centre, at);
    at = WriteSlices<3, Kind>(faces, centre, at);
    at = WriteSlices<4, Kind>(faces, centre, at);
    return WriteSlices<5, Kind>(faces, centre, at);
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
    std::size_t at = 0;
    if (pass == MeshPass::Water)
        at = WriteDirections<FaceKind::Water>(faces, centre);
    else if (pass == MeshPass::Outline)
        at = WriteDirections<FaceKind::Outline>(faces, centre);
    else
        at = WriteDirections<FaceKind::Plain>(faces, centre);
    at = WritePlants(pass, centre, at);
    if (at) mesh.faces.assign(_out.begin(), _out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace Voxel
