#pragma once
#include <memory>

namespace Engine {
class Runtime;
class Scene;
}  // namespace Engine

namespace Voxel {

class ChunkMeshSink;
class VoxelWorld;

// A piece of engine wiring the environment owns. The renderer link and the
// physics link each live in their own file (RendererPart.cpp and
// voxel/physics/PhysicsPart.cpp), so the environment needs neither the
// renderer's nor the physics world's headers, only this interface.
class EnvironmentPart {
public:
    virtual ~EnvironmentPart() = default;
    virtual void LateUpdate(VoxelWorld& /*world*/) {}
    virtual void Detach(VoxelWorld& /*world*/) {}
};

// Meshes go to the renderer's chunk store (unless `given` is set), and fog,
// highlight and outlines are shown each frame. Null without a renderer.
std::unique_ptr<EnvironmentPart> AttachRenderer(VoxelWorld& world, Engine::Runtime& runtime, ChunkMeshSink* given);
// A collider of the voxels in the scene's physics world, and the physics
// colliders seen by voxel ray casts and the placing overlap test.
std::unique_ptr<EnvironmentPart> AttachPhysics(VoxelWorld& world, Engine::Scene& scene, int layer);

}  // namespace Voxel
