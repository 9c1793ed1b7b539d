#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/BlockTextures.h"
#include "voxel/meshing/ChunkMeshSink.h"

namespace Engine {
class Renderer;
}
namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {

// Hands chunk meshes the voxel world finishes to the renderer's chunk store.
class WorldMeshSink final : public Voxel::ChunkMeshSink {
public:
    explicit WorldMeshSink(Engine::Renderer& renderer) : _renderer(renderer) {}
    bool Upload(Voxel::ChunkMesh&& mesh) override;
    void Remove(const Voxel::ChunkKey& key) override;
    void SetPivot(const glm::dvec3& pivot) override;

private:
    Engine::Renderer& _renderer;
};

// Connects the voxel world of the scene to the renderer: the block textures
// of its types, and its chunk meshes. Must be on the scene before the
// environment starts.
class WorldRendering : public Engine::Component {
public:
    Engine::BlockTextureAtlas Atlas;
    Voxel::VoxelEnvironment* environment = nullptr;  // set by the scene builder

    void Awake() override;
    [[nodiscard]] bool TexturesUploaded() const { return _texturesUploaded; }

private:
    std::unique_ptr<WorldMeshSink> _sink;
    bool _texturesUploaded = false;
};

}  // namespace Brickvale
