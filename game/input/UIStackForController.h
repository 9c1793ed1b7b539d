#pragma once
#include "game/screens/UIStack.h"

namespace Engine {
class GameObject;
}

namespace Brickvale {

class DualTouchController;

// The play screen on the screen stack: the touch controls hear input only
// while it is the top screen.
class UIStackForController : public UIStack {
public:
    Engine::GameObject* _joystick = nullptr;
    DualTouchController* _dualTouchController = nullptr;
    Engine::GameObject* _redPointBuildingShop = nullptr;
    UIStack* _buildingShop = nullptr;
    Engine::GameObject* _handSelect = nullptr;

    void OnChangeEnable() override;
    void OnChangeDisable() override;

private:
    void SetStick(bool enabled);
};

}  // namespace Brickvale
