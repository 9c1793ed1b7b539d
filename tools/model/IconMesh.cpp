/*
 * Turns a building model into two triangle meshes, cutout blocks and the rest, and measures the
 * box of filled cells. A first pass resolves each bit to its real block, so that the second can
 * look up neighbours while it drops hidden faces and shades corners. Both passes must read a cell
 * index the same way, or faces would be tested against the wrong cells.
 */
#include "tools/model/IconMesh.h"

#include <algorithm>
#include <unordered_map>

#include <glm/common.hpp>

namespace Brickvale::ModelTool {
namespace {

// Face order +x, -x, +y, -y, +z, -z, corners as the voxel engine's outline mesh.
constexpr int kCorners[6][4][3] = {
    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}},
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
    {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
};
constexpr float kUv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr int kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// 0xRRGGBBAA of the catalogue to the voxel engine's 0xAABBGGRR, opaque.
Voxel::Color32 VertexTint(std::uint32_t rgba, Voxel::Color32 typeTint) {
    // Only this exact value keeps the block's own tint; other colours just lose their alpha, so
    // 0x11223344 becomes 0xFF332211.
    if (rgba == 0xFFFFFFFFu) return typeTint | 0xFF000000u;
    const std::uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

}  // namespace

bool MeshFinishedModel(const ModelDefinition& model, const Voxel::VoxelTypeRegistry& types, FinishedModelMesh& out,
                       std::string& error) {
    out = {};
    std::unordered_map<int, const Voxel::VoxelType*> blocks;
    for (const ModelBit& bit : model.Bits) {
        const Voxel::VoxelType* outline = types.Find(bit.VoxelType);
        const Voxel::VoxelType* block = outline && outline->ForAutoBuilding ? &types.Get(outline->ReplacementType) : nullptr;
        if (!block || block->Index == Voxel::EmptyType) {
            error = "cell " + std::to_string(bit.Index) + ": \"" + bit.VoxelType + "\" stands for no block of the world";
            return false;
        }
        blocks[bit.Index] = block;
    }
    const auto at = [&](int x, int y, int z) -> const Voxel::VoxelType* {
        // Without this check a step off the x edge would land in a neighbouring row, as x runs
        // fastest in the index.
        if (x < 0 || y < 0 || z < 0 || x >= model.SizeX || y >= model.SizeY || z >= model.SizeZ) return nullptr;
        const auto it = blocks.find(model.CellIndex(x, y, z));
        return it == blocks.end() ? nullptr : it->second;
    };
    const auto solid = [&](int x, int y, int z) {
        const Voxel::VoxelType* t = at(x, y, z);
        return t && t->Occludes();
    };

    // The box starts inside out, so the first bit sets both ends.
    out.Min = glm::ivec3(1 << 20);
    out.Max = glm::ivec3(-(1 << 20));
    for (const ModelBit& bit : model.Bits) {
        const Voxel::VoxelType& type = *blocks.at(bit.Index);
        // Undoes x + SizeX * (z + SizeZ * y): in a model 7 wide and 7 deep, index 110 gives x 5, z
        // 1 and y 2.
        const int x = bit.Index % model.SizeX;
        const int z = (bit.Index / model.SizeX) % model.SizeZ;
        const int y = bit.Index / (model.SizeX * model.SizeZ);
        out.Min = glm::min(out.Min, glm::ivec3(x, y, z));
        out.Max = glm::max(out.Max, glm::ivec3(x, y, z));
        Engine::MeshData& mesh = type.RenderType == Voxel::RenderType::Cutout ? out.Cutout : out.Opaque;
        for (int f = 0; f < 6; ++f) {
            const int nx = x + kSteps[f][0], ny = y + kSteps[f][1], nz = z + kSteps[f][2];
            const Voxel::VoxelType* neighbour = at(nx, ny, nz);
            // Touching cells of one type drop their shared face even when it is see-through, so a
            // glass wall shows no inner panes.
            if (neighbour && (neighbour->Occludes() || neighbour == &type)) continue;
            const int axis = f / 2;
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (int c = 0; c < 4; ++c) {
                // The two cells beside the corner and the one across it, in
                // front of the face, shade it as the world's mesher does.
                int side[2][3] = {{0, 0, 0}, {0, 0, 0}};
                int k = 0;
                for (int a = 0; a < 3; ++a) {
                    if (a == axis) continue;
                    // Corner 0 steps to -1 and corner 1 to +1: at corner (1, 1, 1) of the +y face
                    // the sides are (1, 0, 0) and (0, 0, 1).
                    side[k][a] = kCorners[f][c][a] * 2 - 1;
                    ++k;
                }
                const bool s1 = solid(nx + side[0][0], ny + side[0][1], nz + side[0][2]);
                const bool s2 = solid(nx + side[1][0], ny + side[1][1], nz + side[1][2]);
                const bool corner = solid(nx + side[0][0] + side[1][0], ny + side[0][1] + side[1][1], nz + side[0][2] + side[1][2]);
                Engine::VoxelVertex v{};
                v.x = static_cast<float>(x + kCorners[f][c][0]);
                v.y = static_cast<float>(y + kCorners[f][c][1]);
                v.z = static_cast<float>(z + kCorners[f][c][2]);
                v.u = kUv[c][0];
                v.v = kUv[c][1];
                v.layer = type.Textures[static_cast<std::size_t>(f)];
                v.normal = static_cast<std::uint8_t>(f);
                // 3 is an open corner, 0 the most enclosed. Two solid sides give 0 whatever the
                // diagonal cell holds; one side plus the diagonal gives 3 - 2 = 1.
                v.ao = static_cast<std::uint8_t>(s1 && s2 ? 0 : 3 - (int(s1) + int(s2) + int(corner)));
                v.tint = VertexTint(bit.Color, type.TintColor);
                v.skyLight = 15;
                mesh.vertices.push_back(v);
            }
            // Faces share no vertices, since normal, layer and shade belong to one face; with base
            // 4 the triangles are 4, 5, 6 and 4, 6, 7.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
        }
    }
    if (model.Bits.empty()) {
        error = "the model has no voxels";
        return false;
    }
    return true;
}

}  // namespace Brickvale::ModelTool
