#pragma once

namespace Engine {
class Scene;
}

namespace Brickvale {

// The player body with keyboard movement for a test scene over the streamed
// world: W, A, S, D walk, Space jumps (and rises while flying), the fly keys
// fly. A gravity source, the body with its first-person camera, and a
// keyboard scheme that the body's own helper switches on once the world is
// initialised. Call after the scene's voxel environment is built.
void AddTestGroundPlayer(Engine::Scene& scene);

}  // namespace Brickvale
