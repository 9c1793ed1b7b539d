/*
 * Joins the scene's voxel environment to the renderer: Awake uploads the block textures and
 * installs a sink, which then passes meshes, removals and pivot changes on to the renderer.
 */
#include "game/world/WorldRendering.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {

bool WorldMeshSink::Upload(Voxel::ChunkMesh&& mesh) {
    Engine::ChunkMeshSet set;
    set.Origin = glm::vec3(mesh.Origin);
    set.Passes = std::move(mesh.Passes);
    _renderer.Chunks().Submit({mesh.Key.X, mesh.Key.Y, mesh.Key.Z}, std::move(set));
    return true;
}

void WorldMeshSink::Remove(const Voxel::ChunkKey& key) { _renderer.Chunks().Remove({key.X, key.Y, key.Z}); }

void WorldMeshSink::SetPivot(const glm::dvec3& pivot) { _renderer.SetWorldOffset(glm::vec3(pivot)); }

void WorldRendering::Awake() {
    auto* renderer = GetRuntime().Services().Get<Engine::Renderer>();
    if (!renderer) return;
    if (Atlas.LayerCount() > 0) {
        renderer->SetBlockTextures(Atlas.LayerCount(), Atlas.Pixels());
        _texturesUploaded = true;
    }
    // A sink already set on the environment is kept. Otherwise this component owns the new one and
    // lends a bare pointer, so it must live as long as the environment uses it.
    if (environment && !environment->meshSink) {
        _sink = std::make_unique<WorldMeshSink>(*renderer);
        environment->meshSink = _sink.get();
    }
}

}  // namespace Brickvale
