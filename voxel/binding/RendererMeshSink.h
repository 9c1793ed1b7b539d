#pragma once
#include "engine/render/Renderer.h"
#include "voxel/meshing/ChunkMeshSink.h"

namespace Voxel {

// Hands chunk meshes to the engine renderer's chunk store, which uploads them
// within its own per-frame byte budget. The null renderer of headless runs
// takes them the same way, so chunks reach the rendered state there too.
class RendererMeshSink final : public ChunkMeshSink {
public:
    explicit RendererMeshSink(Engine::Renderer& renderer) : _renderer(&renderer) {}
    bool Upload(ChunkMesh&& mesh) override;
    void Remove(const ChunkKey& key) override;
    void SetPivot(const glm::dvec3& pivot) override;
    int UploadBudget() const override { return 64; }

private:
    Engine::Renderer* _renderer;
};

}  // namespace Voxel
