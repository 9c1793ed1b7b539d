#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class DualTouchController;
class InventoryManager;
class PlayerHud;
class ToolBar;
class TouchJoystick;
class UIManager;
class UIStackForController;

// What the play screen builder made, for the scene to wire further.
struct PlayScreen {
    UIStackForController* Screen = nullptr;
    DualTouchController* Controller = nullptr;
    TouchJoystick* Joystick = nullptr;
    Brickvale::ToolBar* ToolBar = nullptr;
    InventoryManager* Inventory = nullptr;
    PlayerHud* Hud = nullptr;
};

// The landscape play screen on `canvas`: the touch controls (joystick bottom
// left, jump and fly bottom right, mode and camera above them), the toolbar
// bottom centre, the HUD top left and the balances top right, and the
// inventory popup. Registers the play screen (first, so it is home) and the
// inventory with `ui`. The touch controller sits on its own object.
PlayScreen AddPlayScreen(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui);

}  // namespace Brickvale
