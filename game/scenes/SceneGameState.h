#pragma once
#include "game/ui/PlayScreen.h"
#include "game/ui/Popups.h"

namespace Engine {
class Scene;
class GameObject;
}  // namespace Engine

namespace Brickvale {
class DataManager;
class UIManager;
}  // namespace Brickvale

namespace Brickvale::Scenes {

struct GameStateOptions {
    // Load, repair and show the records but skip the world's start-up work.
    bool DontInit = false;
    // The full play screen (touch controls, toolbar, inventory, HUD) instead
    // of a bare home screen with the HUD.
    bool PlayScreen = false;
};

// What AddGameState created, for the builder to wire further.
struct GameStateObjects {
    Engine::GameObject* Canvas = nullptr;
    Brickvale::UIManager* UIManager = nullptr;
    Brickvale::DataManager* DataManager = nullptr;
    Brickvale::PlayScreen Play;  // filled when asked for
    Brickvale::Popups Popups;
};

// The player state of a scene: the screen stack with the play screen and
// every popup, the HUD texts it keeps up to date, and
// the data manager itself.
GameStateObjects AddGameState(Engine::Scene& scene, const GameStateOptions& options = {});

}  // namespace Brickvale::Scenes
