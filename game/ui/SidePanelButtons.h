#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class MiniMap;
class PlayerManager;
class UIManager;
class UIStack;

// The play screen's settings, map and guide buttons, shown in both input schemes.
class SidePanelButtons : public Engine::Component {
public:
    Engine::Button* _buttonSetting = nullptr;
    Engine::Button* _buttonMiniMap = nullptr;
    Engine::Button* _guildButton = nullptr;
    UIManager* _uiManager = nullptr;
    UIStack* _settingPanel = nullptr;
    UIStack* _guild = nullptr;
    PlayerManager* _player = nullptr;
    MiniMap* _miniMap = nullptr;

    void Awake() override;
    void Update() override;

    void OpenSettings();
    void ToggleMiniMap();
    void OpenGuide();

private:
    void Push(const UIStack* screen);
};

}  // namespace Brickvale
