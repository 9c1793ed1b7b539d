#pragma once

namespace Engine {
class Scene;
class GameObject;
}  // namespace Engine

namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {

class InputControllerBase;
class PlayerManager;

// The player's camera rigs and visual rigs, wired into the player: the
// "Main Camera" under the first-person head, the third-person orbit rig,
// the mini-map and building rigs (off), the crosshair template of the
// world, the impact effect, and the two visual rigs whose animators swing
// the pickaxe (their clips' events land the hit and re-allow the next).
void AddPlayerRigs(Engine::Scene& scene, PlayerManager& player, InputControllerBase* input);
// The crosshair template the player copies under its camera.
Engine::GameObject& AddCrosshairTemplate(Engine::Scene& scene, Voxel::VoxelEnvironment& environment);

}  // namespace Brickvale
