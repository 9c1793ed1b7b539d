#pragma once
#include "game/services/analytics/Records.h"
#include "game/state/TypeCoin.h"
#include "game/ui/CoinShortfall.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Brickvale {

class CoinShop;

// The player cannot afford something: a fixed amount of the missing
// currency for a rewarded ad (500 gold or 5 gems), or the way to the coin shop.
class NotEnoughCoin : public PopupScreen, public CoinShortfall {
public:
    static constexpr int GoldByAd = 500;
    static constexpr int GemByAd = 5;

    Engine::Button* _goToShop = nullptr;
    Engine::Button* _buy = nullptr;
    Engine::Button* _exit = nullptr;
    Engine::Button* _otherExit = nullptr;
    CoinShop* _coinShop = nullptr;
    Engine::Text* _text = nullptr;
    Engine::Text* _textTitle = nullptr;
    Engine::Text* _textBuy = nullptr;
    Engine::GameObject* _goldIcon = nullptr;
    Engine::GameObject* _gemIcon = nullptr;
    Engine::GameObject* _goldIconBuy = nullptr;
    Engine::GameObject* _gemIconBuy = nullptr;

    // Fills the popup for the missing currency and sends its open event.
    void SetCoinNeed(Brickvale::TypeCoin typeCoin, Analytics::FROM openFrom) override;
    [[nodiscard]] int ShortfallScreenId() const override { return ID(); }
    [[nodiscard]] Brickvale::TypeCoin TypeCoin() const { return _typeCoin; }
    [[nodiscard]] Analytics::FROM OpenFrom() const { return _openFrom; }

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { Exit(); }

    void GoToShop();
    void BuyByAd();
    void Exit();

private:
    Brickvale::TypeCoin _typeCoin = Brickvale::TypeCoin::Gold;
    Analytics::FROM _openFrom = Analytics::FROM::NONE;
};

}  // namespace Brickvale
