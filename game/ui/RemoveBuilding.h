#pragma once
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class ConstructionActions;

// Asks before a placed building is taken down.
class RemoveBuilding : public PopupScreen {
public:
    Engine::Button* _yesButton = nullptr;
    Engine::Button* _noButton = nullptr;
    Engine::Button* _exit = nullptr;
    ConstructionActions* _playerManager = nullptr;

    // The record index of the building to take down (the player's current building).
    void SetBuilding(int id) { _idBuilding = id; }
    [[nodiscard]] int IdBuilding() const { return _idBuilding; }

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { Exit(); }

    void Yes();
    void No();
    void Exit();

private:
    int _idBuilding = -1;
};

}  // namespace Brickvale
