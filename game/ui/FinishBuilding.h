#pragma once
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Brickvale {

class ConstructionActions;
class NotEnoughCoin;

// Offers to complete a building under construction at once: 10 gold for
// every voxel still missing.
class FinishBuilding : public PopupScreen {
public:
    static constexpr int GoldPerVoxel = 10;

    Engine::Text* _text = nullptr;
    Engine::Button* _yes = nullptr;
    Engine::Button* _no = nullptr;
    Engine::Button* _exit = nullptr;
    ConstructionActions* _playerManager = nullptr;
    NotEnoughCoin* _notEnoughCoin = nullptr;

    // Stores the record and computes and shows the price; not refreshed while open.
    void SetBuilding(int id);
    [[nodiscard]] int IdBuilding() const { return _idBuilding; }
    [[nodiscard]] int AmountCoin() const { return _amountCoin; }

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { Exit(); }

    void Yes();
    void No();
    void Exit();

private:
    int _idBuilding = -1;
    int _amountCoin = 0;
};

}  // namespace Brickvale
