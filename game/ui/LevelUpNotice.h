#pragma once
#include "engine/core/Component.h"

namespace Brickvale {

class PopupLevel;
class UIManager;

// Announces a level however it was reached (a building, a mission, any
// experience): the level-up popup comes when the player is back on the home
// screen. A level-up still owed when the game stopped is kept in the player
// record and announced after the next start.
class LevelUpNotice : public Engine::Component {
public:
    UIManager* _uiManager = nullptr;
    PopupLevel* _popupLevel = nullptr;

    void Update() override;
};

}  // namespace Brickvale
