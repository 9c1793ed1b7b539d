#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {

class BuildingShop;

// One tab button of the building shop: switches the card list to its tab.
class TabBuilding : public Engine::Component {
public:
    Engine::GameObject* Highlight = nullptr;  // shown while the tab is the current one
    int _id = 0;
    Engine::Button* _button = nullptr;
    BuildingShop* _buildingShop = nullptr;

    void Init(BuildingShop& buildingShop);

private:
    bool _wired = false;
};

}  // namespace Brickvale
