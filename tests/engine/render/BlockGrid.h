#pragma once
// A small block world for renderer tests: blocks by cell, meshed into the
// renderer's chunk format with hidden faces culled. The game's own mesher
// lives in the voxel engine; this one only has to be obviously right.
#include <array>
#include <map>
#include <vector>

#include "engine/render/ChunkMeshStore.h"
#include "engine/render/CubeFaces.h"

namespace Engine::Testing {

struct BlockLook {
    std::array<std::uint16_t, 6> Layers{};
    std::uint32_t Tint = 0xffffffff;
    MeshPass Pass = MeshPass::Opaque;
    bool Outline = false;
    bool Crossed = false;  // a plant: two diagonal quads
};

class BlockGrid {
public:
    int AddLook(BlockLook look) {
        _looks.push_back(look);
        return static_cast<int>(_looks.size()) - 1;
    }
    void Set(glm::ivec3 cell, int look) {
        if (look < 0) {
            _cells.erase(cell);
        } else {
            _cells[cell] = look;
        }
    }
    void Fill(glm::ivec3 min, glm::ivec3 max, int look) {
        for (int y = min.y; y <= max.y; ++y)
            for (int z = min.z; z <= max.z; ++z)
                for (int x = min.x; x <= max.x; ++x) Set({x, y, z}, look);
    }

    std::vector<glm::ivec3> Chunks() const {
        std::map<glm::ivec3, bool, IVec3Less> seen;
        for (const auto& [cell, look] : _cells) seen[ChunkOf(cell)] = true;
        std::vector<glm::ivec3> out;
        for (const auto& [chunk, unused] : seen) out.push_back(chunk);
        return out;
    }

    ChunkMeshSet Mesh(glm::ivec3 chunk) const {
        ChunkMeshSet set;
        set.Origin = glm::vec3(chunk * ChunkSize);
        for (const auto& [cell, lookIndex] : _cells) {
            if (ChunkOf(cell) != chunk) continue;
            const BlockLook& look = _looks[static_cast<std::size_t>(lookIndex)];
            MeshData& mesh = set.Passes[static_cast<std::size_t>(look.Outline ? MeshPass::Outline : look.Pass)];
            const glm::vec3 local = glm::vec3(cell - chunk * ChunkSize);
            if (look.Crossed) {
                AddCrossed(mesh, local, look);
                continue;
            }
            for (int face = 0; face < 6; ++face) {
                if (Hidden(cell, face, look)) continue;
                AddFace(mesh, local, face, look);
            }
        }
        return set;
    }

    void SubmitAll(ChunkMeshStore& store) const {
        for (const glm::ivec3& c : Chunks()) store.Submit(c, Mesh(c));
    }

private:
    static int FloorDiv(int a) { return a >= 0 ? a / ChunkSize : -((-a + ChunkSize - 1) / ChunkSize); }
    static glm::ivec3 ChunkOf(glm::ivec3 c) { return {FloorDiv(c.x), FloorDiv(c.y), FloorDiv(c.z)}; }

    bool Hidden(glm::ivec3 cell, int face, const BlockLook& look) const {
        const auto& step = CubeFaces::Normal[static_cast<std::size_t>(face)];
        auto it = _cells.find(cell + glm::ivec3(step[0], step[1], step[2]));
        if (it == _cells.end()) return false;
        const BlockLook& next = _looks[static_cast<std::size_t>(it->second)];
        if (next.Crossed || next.Outline) return false;
        if (next.Pass == MeshPass::Opaque) return true;
        return next.Pass == look.Pass;  // water against water, leaves against leaves
    }

    static VoxelVertex Vertex(glm::vec3 p, glm::vec2 uv, std::uint16_t layer, int normal, const BlockLook& look) {
        VoxelVertex v{};
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.u = uv.x;
        v.v = uv.y;
        v.layer = layer;
        v.normal = static_cast<std::uint8_t>(normal);
        v.ao = 3;
        v.tint = look.Tint;
        v.skyLight = 15;
        v.waterLevel = look.Pass == MeshPass::Water ? 15 : 0;
        v.flags = static_cast<std::uint8_t>((look.Outline ? 1 : 0) | (look.Crossed ? 2 : 0));
        return v;
    }

    static void AddQuad(MeshData& mesh, const std::array<VoxelVertex, 4>& quad) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), quad.begin(), quad.end());
        for (std::uint32_t i : CubeFaces::QuadIndices) mesh.indices.push_back(base + i);
    }

    static void AddFace(MeshData& mesh, glm::vec3 at, int face, const BlockLook& look) {
        const auto f = static_cast<std::size_t>(face);
        std::array<VoxelVertex, 4> quad;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& c = CubeFaces::Corners[f][i];
            const auto& uv = CubeFaces::CornerUV[i];
            quad[i] = Vertex(at + glm::vec3(c[0], c[1], c[2]), {uv[0], uv[1]}, look.Layers[f], face, look);
        }
        AddQuad(mesh, quad);
    }

    static void AddCrossed(MeshData& mesh, glm::vec3 at, const BlockLook& look) {
        const std::uint16_t layer = look.Layers[0];
        for (int d = 0; d < 2; ++d) {
            const float x0 = d == 0 ? 0.15f : 0.85f, x1 = d == 0 ? 0.85f : 0.15f;
            AddQuad(mesh, {Vertex(at + glm::vec3(x0, 0, 0.15f), {0, 0}, layer, 6, look),
                           Vertex(at + glm::vec3(x0, 1, 0.15f), {0, 1}, layer, 6, look),
                           Vertex(at + glm::vec3(x1, 1, 0.85f), {1, 1}, layer, 6, look),
                           Vertex(at + glm::vec3(x1, 0, 0.85f), {1, 0}, layer, 6, look)});
        }
    }

    std::vector<BlockLook> _looks;
    std::map<glm::ivec3, int, IVec3Less> _cells;
};

}  // namespace Engine::Testing
