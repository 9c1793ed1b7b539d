#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "voxel/binding/VoxelCharacterController.h"
#include "voxel/binding/VoxelInputController.h"
#include "voxel/binding/EnvironmentParts.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {

// The voxel world in a scene. The scene builder gives it the world (types,
// definition, generator) and the mesh sink; on Start it opens the world's
// store in the data folder and initialises the world. Each frame it streams
// around the character (or `anchor`), and shifts the origin (moving every root
// object of the scene) when the character strays far from it.
class VoxelEnvironment : public Engine::Component {
public:
    VoxelEnvironment();
    ~VoxelEnvironment() override;

    // The environment of the active scene, or null.
    static VoxelEnvironment* Instance();

    VoxelWorld& World() { return *_world; }
    [[nodiscard]] const VoxelWorld& World() const { return *_world; }
    // Replace the world before Start (scene builders).
    void SetWorld(std::unique_ptr<VoxelWorld> world) { _world = std::move(world); }
    [[nodiscard]] bool HasWorld() const { return _world != nullptr; }
    [[nodiscard]] bool initialized() const { return _world && _world->Initialized(); }

    // Scene wiring.
    VoxelCharacterController* characterController = nullptr;
    VoxelInputController* input = nullptr;
    VoxelUIBase* ui = nullptr;
    Engine::GameObject* anchor = nullptr;           // streamed around when there is no character
    Engine::GameObject* cameraMain = nullptr;
    Engine::GameObject* crosshairPrefab = nullptr;  // template of the crosshair, or none
    ChunkMeshSink* meshSink = nullptr;              // null: the renderer's chunk store (or a null sink without one)
    int voxelLayer = 0;                             // layer of the world's collider
    bool addCollider = true;                        // give the physics world a collider of the voxels
    // Folder (under the data folder) that holds the world stores.
    std::string storeFolder = "Worlds";
    bool loadSavedGame = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] glm::dvec3 AnchorScenePosition() const;
    void MoveSceneBy(const glm::dvec3& delta);

    void WriteReport(nlohmann::ordered_json& root) const;

    std::unique_ptr<VoxelWorld> _world;
    Engine::ListenerId _reportListener = 0;
    std::unique_ptr<EnvironmentPart> _renderer;
    std::unique_ptr<EnvironmentPart> _physics;
};

}  // namespace Voxel
