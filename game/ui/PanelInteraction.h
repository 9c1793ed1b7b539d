#pragma once

namespace Engine {
class Scene;
}

namespace Brickvale {

// While a panel is open the player works with it, not with the world: the
// character is interacting, the cursor is free and the world has no focus.
void SetPanelInteracting(Engine::Scene& scene, bool interacting);

}  // namespace Brickvale
