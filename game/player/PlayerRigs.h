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

// The player's camera rigs, wired into the player: the "Main Camera" under
// the first-person head, the third-person orbit rig, the mini-map and
// building rigs (off) and the impact effect. The visual rigs come from
// AddCharacterRigs.
void AddPlayerRigs(Engine::Scene& scene, PlayerManager& player, InputControllerBase* input);
// The crosshair template the player copies under its camera.
Engine::GameObject& AddCrosshairTemplate(Engine::Scene& scene, Voxel::VoxelEnvironment& environment);

}  // namespace Brickvale
