#pragma once
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/input/InputHooks.h"
#include "voxel/binding/VoxelCharacterController.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/SampleTerrain.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale::Testing {

// The player as far as the input schemes drive it.
struct TestPlayer : Voxel::VoxelCharacterController, InputPlayer {
    CurrentAction Action = CurrentAction::Block;
    int CameraModeChanges = 0;
    std::vector<bool> MiniMapToggles;

    CurrentAction GetCurrentAction() const override { return Action; }
    void SetCurrentAction(CurrentAction action) override { Action = action; }
    void ChangeModeCamera() override { ++CameraModeChanges; }
    void ToggleMiniMap(bool open) override { MiniMapToggles.push_back(open); }
};

// A real voxel environment over an empty world, wired to the given input
// controller and player. The world initialises (and calls the input's Init)
// on the first frame; FillFloor then lays stone under y = 0.
inline Voxel::VoxelEnvironment& MakeVoxelEnvironment(Engine::Scene& scene, Voxel::VoxelInputController& input,
                                                     Voxel::VoxelCharacterController* player) {
    Engine::GameObject& object = scene.CreateObject("Voxel Environment");
    object.SetActive(false);
    auto& env = object.AddComponent<Voxel::VoxelEnvironment>();
    Voxel::WorldDefinition definition;
    definition.Name = "InputTest";
    definition.minHeight = -16;
    definition.maxHeight = 32;
    Voxel::WorldOptions options;
    options.workerThreads = 1;
    auto world = std::make_unique<Voxel::VoxelWorld>(std::move(definition), options);
    Voxel::AddSampleContent(*world);
    env.SetWorld(std::move(world));
    env.loadSavedGame = false;
    env.input = &input;
    env.characterController = player;
    object.SetActive(true);
    return env;
}

inline void FillFloor(Voxel::VoxelEnvironment& env) {
    Voxel::VoxelWorld& world = env.World();
    world.VoxelPlaceBox({-80, -1, -80}, {80, -1, 80}, world.Types().Find("Stone"));
}

}  // namespace Brickvale::Testing
