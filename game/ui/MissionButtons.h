#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {
class UIManager;
class UIStack;
}  // namespace Brickvale

namespace Brickvale::Mission {

// The play screen's missions button (with a red dot while a reward waits)
// and, where the touch controller does not own it, the online-gift button.
class MissionButtons : public Engine::Component {
public:
    Engine::Button* _missionsButton = nullptr;
    UIStack* _missionUIStack = nullptr;
    Engine::GameObject* _redPoint = nullptr;
    // Left unset when the touch controller wires the gift button.
    Engine::Button* _onlineGift = nullptr;
    UIStack* _onlineGiftUI = nullptr;
    UIManager* _uiManager = nullptr;

    void Start() override;
    void Update() override;

private:
    void Push(const UIStack* screen);
};

}  // namespace Brickvale::Mission
