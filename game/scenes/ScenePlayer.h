#pragma once

namespace Engine {
class Scene;
}
namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {
class PlayerManager;
}

namespace Brickvale::Scenes {

// The body's own layer, apart from the voxel layer that placement tests against.
inline constexpr int PlayerLayer = 8;

// Whether the scene plays with the touch scheme (a touch device or --touch).
bool TouchDevice(Engine::Scene& scene);

// The player's body above the origin column (the start-up puts it on the
// surface), with its gravity. Its rigs and life come from the builder.
PlayerManager& AddPlayer(Engine::Scene& scene, Voxel::VoxelEnvironment* environment);

}  // namespace Brickvale::Scenes
