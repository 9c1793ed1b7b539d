#pragma once

namespace Engine {
class Scene;
}

namespace Brickvale {

// The player body with keyboard movement for a test scene over the streamed
// world: W, A, S, D walk, Space jumps, F switches flying (Space rises, Shift
// sinks). A gravity source, the body with its first-person camera, and a
// keyboard scheme switched on once the world is initialised. Call after the
// scene's voxel environment is built.
void AddTestGroundPlayer(Engine::Scene& scene);

}  // namespace Brickvale
