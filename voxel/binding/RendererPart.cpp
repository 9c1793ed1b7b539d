/*
 * Connects a voxel world to the renderer: the part sets the world's mesh sink when built, presents
 * the world each late update and clears the sink on Detach.
 */
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "voxel/binding/EnvironmentParts.h"
#include "voxel/binding/VoxelRenderBinding.h"
#include "voxel/binding/WorldPresenter.h"

namespace Voxel {
namespace {
class RendererPart final : public EnvironmentPart {
public:
    RendererPart(VoxelWorld& world, Engine::Renderer& renderer, ChunkMeshSink* given) : _sink(renderer), _presenter(renderer) {
        world.SetMeshSink(given ? given : &_sink);
    }
    void LateUpdate(VoxelWorld& world) override { _presenter.Present(world); }
    // The world may hold a pointer to _sink, a member of this part, so Detach must come before the
    // part is destroyed.
    void Detach(VoxelWorld& world) override { world.SetMeshSink(nullptr); }

private:
    RendererMeshSink _sink;
    WorldPresenter _presenter;
};
}  // namespace

std::unique_ptr<EnvironmentPart> AttachRenderer(VoxelWorld& world, Engine::Runtime& runtime, ChunkMeshSink* given) {
    auto* renderer = runtime.Services().Get<Engine::Renderer>();
    if (!renderer) {
        world.SetMeshSink(given);
        return nullptr;
    }
    return std::make_unique<RendererPart>(world, *renderer, given);
}

}  // namespace Voxel
