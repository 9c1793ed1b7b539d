#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/VoxelCollider.h"
#include "voxel/binding/EnvironmentParts.h"
#include "voxel/physics/VoxelPhysicsAdapter.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {
namespace {
class PhysicsPart final : public EnvironmentPart {
public:
    PhysicsPart(VoxelWorld& world, Engine::Scene& scene, int layer) : _adapter(world, Engine::PhysicsWorld::Of(scene)) {
        Engine::GameObject& object = scene.CreateObject("VoxelWorldCollider");
        object.Layer = layer;
        // Cell (0,0,0) of the collider is world cell (0,0,0): the object sits at
        // the pivot, and origin shifts move it with every other root object.
        object.GetTransform().SetPosition(glm::vec3(world.WorldPivot()));
        _collider = &object.AddComponent<Engine::VoxelCollider>();
        _collider->SetSource(&_adapter);
        _adapter.SetVoxelCollider(_collider);
        world.SetPhysics(&_adapter);
    }
    void Detach(VoxelWorld& world) override {
        _collider->SetSource(nullptr);
        world.SetPhysics(nullptr);
    }

private:
    VoxelPhysicsAdapter _adapter;
    Engine::VoxelCollider* _collider = nullptr;
};
}  // namespace

std::unique_ptr<EnvironmentPart> AttachPhysics(VoxelWorld& world, Engine::Scene& scene, int layer) {
    return std::make_unique<PhysicsPart>(world, scene, layer);
}

}  // namespace Voxel
