#pragma once
#include <array>
#include <cstddef>

#include "engine/render/ChunkFace.h"
#include "voxel/storage/ChunkCoords.h"

namespace Voxel {

// The meshes of one chunk, one per pass, as packed faces relative to Origin
// (the chunk's lowest corner in world coordinates; the renderer adds the pivot).
struct ChunkMesh {
    ChunkKey Key{};
    glm::dvec3 Origin{0.0};
    std::array<Engine::FaceMesh, static_cast<std::size_t>(Engine::MeshPass::Count)> Passes;

    Engine::FaceMesh& Pass(Engine::MeshPass p) { return Passes[static_cast<std::size_t>(p)]; }
    [[nodiscard]] const Engine::FaceMesh& Pass(Engine::MeshPass p) const { return Passes[static_cast<std::size_t>(p)]; }
    [[nodiscard]] bool Empty() const {
        for (const auto& m : Passes)
            if (!m.Empty()) return false;
        return true;
    }
    [[nodiscard]] std::size_t FaceCount() const {
        std::size_t n = 0;
        for (const auto& m : Passes) n += m.faces.size();
        return n;
    }
};

}  // namespace Voxel
