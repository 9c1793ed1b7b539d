/*
 * Overlays the "world" object of a JSON file on a default-built options object. Each read passes
 * the option's current value as its fallback, so the defaults live in the engine's own type and
 * are not repeated here.
 */
#include "game/world/WorldEngineSettings.h"

#include "engine/platform/DataFolder.h"
#include "game/world/ContentReader.h"

namespace Brickvale {

std::filesystem::path DefaultSettingsFile() { return Engine::ContentFolder() / "settings.json"; }

Voxel::WorldOptions LoadWorldEngineSettings(const std::filesystem::path& settingsFile) {
    Voxel::WorldOptions options;
    std::error_code ec;
    // The error_code form keeps the check itself from throwing. A path that can't be examined
    // counts as absent, so the caller gets defaults, not a filesystem exception.
    if (!std::filesystem::exists(settingsFile, ec)) return options;
    const std::string name = settingsFile.string();
    const nlohmann::json json = ContentNode::ParseFile(settingsFile, name);
    const ContentNode root(json, name, "");
    const auto world = root.OptionalField("world");
    if (!world) return options;
    options.viewDistance = world->Int("viewDistance", 1, 32, options.viewDistance);
    options.workerThreads = world->Int("workerThreads", 0, 64, options.workerThreads);
    options.maxGenerationsInFlight = world->Int("maxGenerationsInFlight", 1, 4096, options.maxGenerationsInFlight);
    // Below a chunk or two the world would shift at every step.
    options.originShiftThreshold = static_cast<float>(
        world->Number("originShiftThreshold", 64.0, 1.0e6, static_cast<double>(options.originShiftThreshold)));
    options.enableOriginShift = world->Bool("enableOriginShift", options.enableOriginShift);
    return options;
}

}  // namespace Brickvale
