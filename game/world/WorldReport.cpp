/*
 * Registers a callback on the runtime's report event and fills in the voxel world's state when a
 * report is collected. The listener id from Awake is kept so that OnDestroy can take the callback
 * off again.
 */
#include "game/world/WorldReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {

void WorldReport::Awake() {
    // The callback captures this component, so it must be removed before the component goes away.
    _listener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) { Fill(report); });
}

void WorldReport::OnDestroy() {
    if (_listener) GetRuntime().CollectReport.RemoveListener(*_listener);
    _listener.reset();
}

void WorldReport::Fill(nlohmann::ordered_json& report) const {
    nlohmann::ordered_json world = nlohmann::ordered_json::object();
    if (!environment) {
        // Without an environment the reason stands in for all the measurements, and a recorded
        // content problem wins over the general message.
        world["error"] = contentProblem.empty() ? "no voxel world in this scene" : contentProblem;
        report["game"]["world"] = world;
        return;
    }
    Voxel::VoxelWorld& voxels = environment->World();
    world["initialized"] = voxels.Initialized();
    world["view_distance"] = voxels.ViewDistance();
    world["chunks_loaded"] = voxels.LoadedChunkCount();
    world["chunks_rendered"] = voxels.RenderedChunkCount();
    // An explicitly given seed is reported in preference to the one in the world's definition.
    world["seed"] = givenSeed ? *givenSeed : static_cast<long long>(voxels.Definition().Seed);
    world["ground_height_at_origin"] = voxels.GetHeightMapInfo(0.0, 0.0).groundLevel;
    if (const auto* biome = voxels.GetHeightMapInfo(0.0, 0.0).biome) world["biome_at_origin"] = biome->Name;
    world["streaming_idle"] = voxels.StreamingIdle();
    // Chunks inside the fog still missing: at the end, and the worst frame of the run.
    world["chunks_pending"] = voxels.ChunksPendingInSight();
    world["chunks_pending_max"] = voxels.MostChunksPendingInSight();
    report["game"]["world"] = world;
}

}  // namespace Brickvale
