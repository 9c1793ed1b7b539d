#pragma once
#include <filesystem>

#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

// The voxel engine's settings a designer tunes, from the "world" object of
// content/settings.json: viewDistance, workerThreads, maxGenerationsInFlight,
// originShiftThreshold, enableOriginShift. Fields left out keep the engine's
// defaults; a file without a "world" object, or no file, gives the defaults.
// A wrong value throws ContentError naming the file and the field.
Voxel::WorldOptions LoadWorldEngineSettings(const std::filesystem::path& settingsFile);
std::filesystem::path DefaultSettingsFile();

}  // namespace Brickvale
