#include <algorithm>
#include <cstddef>
#include <cstring>

#include "voxel/meshing/ChunkMesher.h"
#include "voxel/meshing/FaceTables.h"

// Turns the visible faces the mesher found into vertices and indices.
namespace Voxel {
namespace {

using Engine::MeshPass;
using namespace FaceTables;

constexpr int Pad(int x, int y, int z) {
    return (x + 1) + P * (z + 1) + PP * (y + 1);
}

std::uint32_t WithAlpha(Color32 c, std::uint8_t alpha) {
    return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
}

// Word 0 of a single-cell face (see ChunkFace for the layout).
constexpr std::uint32_t CellWord(int x, int y, int z, int direction) {
    return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 7 | static_cast<std::uint32_t>(z) << 14 |
           static_cast<std::uint32_t>(direction) << 29;
}

// The axes of a face direction: along its normal, then the two it spans.
constexpr std::array<int, 3> FaceAxes(int f) {
    const int axis = f / 2;
    return axis == 0 ? std::array<int, 3>{0, 1, 2} : axis == 1 ? std::array<int, 3>{1, 0, 2} : std::array<int, 3>{2, 0, 1};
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

template <int F, bool Plain, bool Merge>
void ChunkMesher::WriteFaces(const FaceList& cells, const ChunkVoxels& centre, bool waterPass) {
    // Everything the loop reads, in locals: the stores could otherwise alias
    // the mesher's own fields and force reloads.
    const MeshTypeInfo* types = _types->All().data();
    const std::size_t typeCount = _types->All().size();
    const MeshTypeInfo& waterLook = _types->WaterLook();
    const VoxelCell* centreCells = centre.IsUniform() ? nullptr : centre.CellsIfExpanded().data();
    const VoxelCell fill = centre.Fill();
    const std::uint8_t* bitsGrid = _cellBits.data();
    const VoxelTypeId* typeGrid = _type.data();
    const std::uint8_t* blockLight = _hasBlockLight ? _blockLight.data() : nullptr;
    if (cells.count == 0) return;
    Engine::ChunkFace* grid = _grid.data();
    std::uint16_t* gridRows = _gridRows.data();
    std::uint16_t* sliceRows = _gridSliceRows.data();
    std::uint32_t slices = 0;
    std::vector<Engine::ChunkFace>& out = _out;

    constexpr int Step = FaceStep[F];
    constexpr auto& fn = Normal[F];
    constexpr auto Axes = FaceAxes(F);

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

        std::uint32_t vertexLevel = 0;
        int bottom = ti.bottom30, top = ti.top30;
        std::uint32_t tint = baseTint;
        if (!Plain && ti.water) {
            const std::uint8_t level = cell.WaterLevel();
            const bool covered = bitsGrid[pi + PP] & MeshTypeTable::Wet;
            bottom = 0;
            top = covered ? 30 : 2 * std::max(1, static_cast<int>(level));
            tint = WithAlpha(baseTint, std::min<std::uint8_t>(static_cast<std::uint8_t>(baseTint >> 24), 200));
            vertexLevel = F == 2 || !covered ? level : 0;
        }
        if (!Plain && ti.outline) tint = WithAlpha(baseTint, 110);

        const int ni = pi + Step;
        const unsigned shading = Shading[F][RingByte<F>(bitsGrid + ni)];
        const int fpx = x + 1 + fn[0], fpy = y + 1 + fn[1], fpz = z + 1 + fn[2];
        const std::uint32_t sky = SkyAt(fpx, fpy, fpz);
        const std::uint32_t blk = blockLight ? blockLight[ni] : 0;
        const std::uint32_t flags = !Plain && ti.outline ? 1u : 0u;
        Engine::ChunkFace face;
        face.words[0] = CellWord(x, y, z, F);
        face.words[1] = (shading & 0x1FFu) | sky << 9 | blk << 13 | vertexLevel << 17 | flags << 21;
        face.words[2] = tint;
        face.words[3] = static_cast<std::uint32_t>(ti.textures[F]) | static_cast<std::uint32_t>(bottom) << 16 |
                        static_cast<std::uint32_t>(top) << 21;
        if (Merge) {
            const int c[3] = {x, y, z};
            const int row = c[Axes[0]] * ChunkSize + c[Axes[2]];
            grid[row * ChunkSize + c[Axes[1]]] = face;
            gridRows[row] = static_cast<std::uint16_t>(gridRows[row] | (1u << c[Axes[1]]));
            sliceRows[c[Axes[0]]] = static_cast<std::uint16_t>(sliceRows[c[Axes[0]]] | (1u << c[Axes[2]]));
            slices |= 1u << c[Axes[0]];
        } else {
            out.push_back(face);
        }
    }
    if (Merge) {
        _gridSlices = static_cast<std::uint16_t>(slices);
        MergeGrid<F>();
    }
}

template <int F>
void ChunkMesher::MergeGrid() {
    // Faces merge only when everything but the position is equal (AO,
    // light, texture, tint): the merged quad looks exactly like its cells.
    const Engine::ChunkFace* grid = _grid.data();
    std::uint16_t* rows = _gridRows.data();
    auto same = [](const Engine::ChunkFace& a, const Engine::ChunkFace& b) {
        return a.words[1] == b.words[1] && a.words[2] == b.words[2] && a.words[3] == b.words[3];
    };
    // A side face not filling its cell (a slab, shallow water) stacks with no other.
    constexpr bool Side = F != 2 && F != 3;
    constexpr std::uint32_t FullHeight = 30u << 21;
    auto fillsCell = [](const Engine::ChunkFace& f) { return (f.words[3] >> 16) == (FullHeight >> 16); };
    for (std::uint32_t slices = _gridSlices; slices; slices &= slices - 1) {
        const int slice = __builtin_ctz(slices);
        std::uint16_t* sliceRows = rows + slice * ChunkSize;
        const Engine::ChunkFace* sliceGrid = grid + slice * ChunkVolume / ChunkSize;
        std::uint32_t usedRows = _gridSliceRows[static_cast<std::size_t>(slice)];
        _gridSliceRows[static_cast<std::size_t>(slice)] = 0;
        for (; usedRows; usedRows &= usedRows - 1) {
            const int b = __builtin_ctz(usedRows);
            while (sliceRows[b]) {
                const std::uint32_t m = sliceRows[b];
                const int a0 = __builtin_ctz(m);
                const Engine::ChunkFace& first = sliceGrid[b * ChunkSize + a0];
                const bool stacks = !Side || fillsCell(first);
                // Width runs up the face for x faces, height for z faces.
                const int maxWidth = Side && F < 2 && !stacks ? 1 : ChunkSize;
                const int maxHeight = Side && F > 3 && !stacks ? 1 : ChunkSize;
                int width = 1;
                while (width < maxWidth && a0 + width < ChunkSize && ((m >> (a0 + width)) & 1u) &&
                       same(first, sliceGrid[b * ChunkSize + a0 + width]))
                    ++width;
                const auto run = static_cast<std::uint32_t>(((1u << width) - 1u) << a0);
                int height = 1;
                for (; height < maxHeight && b + height < ChunkSize; ++height) {
                    const int nb = b + height;
                    if ((sliceRows[nb] & run) != run) break;
                    bool equal = true;
                    for (int a = a0; a < a0 + width && equal; ++a) equal = same(first, sliceGrid[nb * ChunkSize + a]);
                    if (!equal) break;
                }
                for (int r = b; r < b + height; ++r) sliceRows[r] = static_cast<std::uint16_t>(sliceRows[r] & ~run);
                Engine::ChunkFace quad = first;
                quad.words[0] |= static_cast<std::uint32_t>(width - 1) << 21 | static_cast<std::uint32_t>(height - 1) << 25;
                _out.push_back(quad);
            }
        }
    }
}

void ChunkMesher::WritePlants(const FaceList& cells, const ChunkVoxels& centre) {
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
        const std::uint32_t sky = SkyAt(x + 1, y + 1, z + 1);
        const std::uint32_t blk = _hasBlockLight ? _blockLight[static_cast<std::size_t>(pi)] : 0;
        Engine::ChunkFace face;
        face.words[1] = 0xFFu | sky << 9 | blk << 13 | (ti.sways ? 2u : 0u) << 21;
        face.words[2] = tint;
        face.words[3] = static_cast<std::uint32_t>(ti.textures[0]) | 30u << 21;
        // Two quads crossing the cell's diagonals.
        for (int d = 6; d <= 7; ++d) {
            face.words[0] = CellWord(x, y, z, d);
            _out.push_back(face);
        }
    }
}

template <bool Plain, bool Merge>
void ChunkMesher::WritePass(const FaceLists& lists, const ChunkVoxels& centre, bool waterPass) {
    WriteFaces<0, Plain, Merge>(lists[0], centre, waterPass);
    WriteFaces<1, Plain, Merge>(lists[1], centre, waterPass);
    WriteFaces<2, Plain, Merge>(lists[2], centre, waterPass);
    WriteFaces<3, Plain, Merge>(lists[3], centre, waterPass);
    WriteFaces<4, Plain, Merge>(lists[4], centre, waterPass);
    WriteFaces<5, Plain, Merge>(lists[5], centre, waterPass);
    WritePlants(lists[6], centre);
}

void ChunkMesher::WriteQuads(const ChunkVoxels& centre, ChunkMesh& mesh) {
    for (std::size_t p = 0; p < _faces.size(); ++p) {
        const FaceLists& lists = _faces[p];
        std::size_t quads = 0;
        for (int f = 0; f < 6; ++f) quads += static_cast<std::size_t>(lists[static_cast<std::size_t>(f)].count);
        quads += 2 * static_cast<std::size_t>(lists[6].count);
        if (quads == 0) continue;
        _out.clear();
        _out.reserve(quads);
        const bool waterPass = p == static_cast<std::size_t>(MeshPass::Water);
        if (p == static_cast<std::size_t>(MeshPass::Opaque) || p == static_cast<std::size_t>(MeshPass::Cutout))
            WritePass<true, true>(lists, centre, waterPass);
        else
            WritePass<false, true>(lists, centre, waterPass);
        mesh.Passes[p].faces.assign(_out.begin(), _out.end());
    }
}

}  // namespace Voxel
