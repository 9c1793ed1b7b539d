#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/analytics/Records.h"

namespace Engine {
class Button;
class Slider;
class Text;
}  // namespace Engine

namespace Brickvale {

class CoinShop;
class DataManager;
class UIManager;

// The heads-up display: name, level and experience, the two balances and
// their buttons, which open the coin shop. It keeps itself in step with the
// player record through the data manager's events.
class PlayerHud : public Engine::Component {
public:
    Engine::Text* GoldText = nullptr;
    Engine::Text* GemText = nullptr;
    Engine::Text* Level = nullptr;
    Engine::Slider* ExpSlider = nullptr;
    Engine::Text* ExpText = nullptr;
    Engine::Text* NameText = nullptr;
    Engine::Button* ToggleShopCoinGold = nullptr;
    Engine::Button* ToggleShopCoinGem = nullptr;
    // Only echoes which balance button was pressed.
    Engine::Text* DebugText = nullptr;
    // Where the balance buttons open the coin shop.
    Brickvale::UIManager* UIManager = nullptr;
    CoinShop* ShopCoin = nullptr;

    // Scene-builder wiring, before the data manager wakes, so the HUD sees
    // the start-up.
    void Follow(DataManager& data);
    void OnDestroy() override;

private:
    void InitHud();
    void WireBalanceButtons();
    void OpenCoinShop(Analytics::Feature_SHOP::TYPE_SHOP typeShop, int tab, const char* debugText);
    void RefreshBalances();
    void RefreshExperience();

    DataManager* _data = nullptr;
    Engine::ListenerId _initListener = 0;
    Engine::ListenerId _balanceListener = 0;
    Engine::ListenerId _experienceListener = 0;
    Engine::ListenerId _nameListener = 0;
};

}  // namespace Brickvale
