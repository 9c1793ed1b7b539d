#pragma once

namespace Engine {
class Scene;
}

namespace Brickvale {
class BuildingShop;
class PlayerManager;
}  // namespace Brickvale

namespace Brickvale::Scenes {
struct GameStateObjects;

// The missions and the online gift of the world: their managers, screens
// and play-screen buttons. With the touch scheme the touch controller owns
// the gift button, otherwise the missions' buttons do.
void AddMissions(Engine::Scene& scene, const GameStateObjects& state, BuildingShop* shop, PlayerManager& player,
                 bool touchScheme);

}  // namespace Brickvale::Scenes
