#pragma once
#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "voxel/meshing/ChunkMeshSink.h"
#include "voxel/model/ModelDefinition.h"

namespace Voxel {

class VoxelEnvironment;
class VoxelTypeRegistry;

// Hands the world's chunk meshes to the renderer's region buffers. With a
// GPU it takes a mesh while few wait for upload, so "accepted" means on
// screen within a frame or two; the null renderer takes everything at once.
class RendererMeshSink final : public ChunkMeshSink {
public:
    explicit RendererMeshSink(Engine::Renderer& renderer) : _renderer(renderer) {}
    bool Upload(ChunkMesh&& mesh) override;
    void Remove(const ChunkKey& key) override;
    void SetPivot(const glm::dvec3& pivot) override;
    int UploadBudget() const override { return _renderer.IsNull() ? 1 << 20 : kMaxWaiting; }

    static constexpr int kMaxWaiting = 8;

private:
    Engine::Renderer& _renderer;
};

// An outline model as a mesh: one cube per bit with the faces between bits
// left out, in the bit's own texture; the model's cell (0, 0, 0) corner at
// the origin.
Engine::MeshData MeshModelOutline(const ModelDefinition& model, Color32 tint);

// The toolbar and inventory icon of a voxel type, from its face textures in
// the renderer's block atlas and its tint: a cube, or a flat sprite for plants.
Engine::TextureId CreateVoxelTypeIcon(Engine::Renderer& renderer, const VoxelType& type, int size = 64);

// Puts the voxel world's chunks on screen: installs the renderer's mesh sink
// on the scene's VoxelEnvironment before it starts. (Fog, highlight and
// outline go through the environment's WorldPresenter.)
class VoxelRenderBinding : public Engine::Component {
public:
    VoxelEnvironment* environment = nullptr;  // found in the scene when unset

    ~VoxelRenderBinding() override;
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Renderer* _renderer = nullptr;
    std::unique_ptr<RendererMeshSink> _sink;
};

}  // namespace Voxel
