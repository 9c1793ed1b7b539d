#pragma once
#include <cstdint>
#include <optional>

namespace Engine {
class Scene;
}
namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale::Scenes {

struct StreamedWorldOptions {
    // Stream around a fixed point above the origin column (no player).
    bool AnchorAboveOrigin = false;
    // Load the world store's edits, or start from the generated landscape.
    bool LoadSavedGame = true;
};

// The world content with the terrain generator in a voxel environment, and
// its figures in --report. Content that cannot be read is logged and
// reported; the scene then runs without a world and this returns null.
// A given seed makes a landscape of the scene's own, whatever --seed says.
Voxel::VoxelEnvironment* BuildStreamedWorld(Engine::Scene& scene, const StreamedWorldOptions& options,
                                            std::optional<std::int32_t> seed = std::nullopt);

}  // namespace Brickvale::Scenes
