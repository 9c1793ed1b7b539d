/*
 * Passes the voxel world's chunk calls on to the renderer's chunk store. Submit and Remove name a
 * chunk by the same three key numbers, and the pass data is moved, so the caller's mesh is spent.
 */
#include "voxel/binding/RendererMeshSink.h"

namespace Voxel {

bool RendererMeshSink::Upload(ChunkMesh&& mesh) {
    Engine::ChunkMeshSet set;
    set.Origin = glm::vec3(mesh.Origin);  // chunk corners are multiples of 16: exact in float far out
    for (std::size_t p = 0; p < mesh.Passes.size(); ++p) set.Passes[p] = std::move(mesh.Passes[p]);
    _renderer->Chunks().Submit({mesh.Key.X, mesh.Key.Y, mesh.Key.Z}, std::move(set));
    return true;
}

void RendererMeshSink::Remove(const ChunkKey& key) { _renderer->Chunks().Remove({key.X, key.Y, key.Z}); }

void RendererMeshSink::SetPivot(const glm::dvec3& pivot) { _renderer->SetWorldOffset(glm::vec3(pivot)); }

}  // namespace Voxel
