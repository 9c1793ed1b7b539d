#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class CompleteBuilding;
class DualTouchController;
class Guild;
class InputControllerBase;
class MiniMap;
class NotEnoughCoin;
class PlayerManager;
class PopupLevel;
class RatingPanel;
class SettingPanel;
class SidePanelButtons;
class ThankRatingPanel;
class TouchJoystick;
class UIManager;
class UIStack;

// What the side panels need from the scene; anything left unset is not offered.
struct SidePanelWiring {
    PlayerManager* Player = nullptr;
    DualTouchController* Touch = nullptr;
    TouchJoystick* Joystick = nullptr;
    InputControllerBase* KeyboardMouse = nullptr;
    NotEnoughCoin* Shortfall = nullptr;
    // The popups that offer the rating panel after a success.
    CompleteBuilding* Completed = nullptr;
    Brickvale::PopupLevel* LevelUp = nullptr;
    // The play screen: the side buttons sit on it.
    UIStack* PlayScreen = nullptr;
    // Whether the guide explains the touch controls or the keyboard and mouse.
    bool TouchScheme = false;
};

struct SidePanels {
    SettingPanel* Setting = nullptr;
    RatingPanel* Rating = nullptr;
    ThankRatingPanel* ThankRating = nullptr;
    MiniMap* Map = nullptr;
    Guild* Guide = nullptr;
    SidePanelButtons* Buttons = nullptr;
};

// The settings, rating, thanks, map and guide screens on `canvas`,
// registered with `ui`, the play screen's buttons that open them, and the
// references of the input schemes, the player, the popups and the data
// manager's screens that reach them.
SidePanels AddSidePanels(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui, const SidePanelWiring& wiring);

}  // namespace Brickvale
