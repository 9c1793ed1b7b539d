#pragma once
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {

// Shows the world's presentation state through the renderer every frame:
// fog, the voxel highlight box and the model outline. The one place that
// does, for every scene with a voxel world and a renderer.
class WorldPresenter {
public:
    explicit WorldPresenter(Engine::Renderer& renderer) : _renderer(&renderer) {}
    ~WorldPresenter();
    WorldPresenter(const WorldPresenter&) = delete;
    WorldPresenter& operator=(const WorldPresenter&) = delete;

    void Present(VoxelWorld& world);

private:
    Engine::Renderer* _renderer;
    std::unordered_map<const ModelDefinition*, Engine::MeshId> _outlines;
};

}  // namespace Voxel
