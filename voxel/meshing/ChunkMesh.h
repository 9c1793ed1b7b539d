#pragma once
#include <array>
#include <cstddef>

#include "engine/render/VoxelVertex.h"
#include "voxel/storage/ChunkCoords.h"

namespace Voxel {

// The meshes of one chunk, one per pass, vertices relative to Origin (the
// chunk's lowest corner in world coordinates; the renderer adds the pivot).
struct ChunkMesh {
    ChunkKey Key{};
    glm::dvec3 Origin{0.0};
    std::array<Engine::MeshData, static_cast<std::size_t>(Engine::MeshPass::Count)> Passes;

    Engine::MeshData& Pass(Engine::MeshPass p) { return Passes[static_cast<std::size_t>(p)]; }
    [[nodiscard]] const Engine::MeshData& Pass(Engine::MeshPass p) const { return Passes[static_cast<std::size_t>(p)]; }
    [[nodiscard]] bool Empty() const {
        for (const auto& m : Passes)
            if (!m.Empty()) return false;
        return true;
    }
    [[nodiscard]] std::size_t VertexCount() const {
        std::size_t n = 0;
        for (const auto& m : Passes) n += m.vertices.size();
        return n;
    }
};

}  // namespace Voxel
