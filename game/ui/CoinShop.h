#pragma once
#include <vector>

#include "game/state/TypeCoin.h"
#include "game/ui/CoinBurst.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brickvale {

class NotEnoughCoin;
class ShopItem;

// The coin shop: tab 1 gold packs, tab 2 gem packs. Each pack exchanges one
// currency for the other.
class CoinShop : public PopupScreen {
public:
    static constexpr int GoldTab = 1;
    static constexpr int GemTab = 2;

    Engine::GameObject* EffectGold = nullptr;
    Engine::GameObject* EffectGem = nullptr;
    Engine::RectTransform* GoldPosition = nullptr;
    Engine::RectTransform* GemPosition = nullptr;
    std::vector<ShopItem*> _shopItemGold;
    std::vector<ShopItem*> _shopItemGem;
    Engine::GameObject* _shopGold = nullptr;
    Engine::GameObject* _shopGem = nullptr;
    Engine::GameObject* _highlightTabGold = nullptr;
    Engine::GameObject* _highlightTabGem = nullptr;
    Engine::Button* _buttonTabGold = nullptr;
    Engine::Button* _buttonTabGem = nullptr;
    Engine::Button* _goBack = nullptr;
    Engine::Button* _toggleShopCoinGold = nullptr;
    Engine::Button* _toggleShopCoinGem = nullptr;
    NotEnoughCoin* _notEnoughCoin = nullptr;

    // Shows tab 1 (gold) or tab 2 (gems), without a sound.
    void ActiveTargetTab(int tab);
    [[nodiscard]] int CurrentTab() const { return _currentTab; }
    // Pushes the shortfall popup for that currency.
    void NeedMoreCoin(Brickvale::TypeCoin typeCoin);
    // A pack's button: pays its costs (gold checked first) and gives its amount.
    void Buy(ShopItem& item);

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { GoBack(); }

    void GoBack();

private:
    void EnableBalanceButtons();

    int _currentTab = GoldTab;
    CoinBurst _burst;
};

}  // namespace Brickvale
