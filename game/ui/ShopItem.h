#pragma once
#include "engine/core/Component.h"
#include "game/services/analytics/Records.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class CoinShop;

// One pack of the coin shop: what it gives and what it costs. It gives gold
// when _amountGoldAdd is not 0, otherwise gems.
class ShopItem : public Engine::Component {
public:
    int _amountGoldAdd = 0;
    int _amountGemAdd = 0;
    int _amountGoldTake = 0;
    int _amountGemTake = 0;
    Engine::Button* _purchase = nullptr;
    Analytics::Feature_SHOP::PRODUCT_ID _purchaseProduct = Analytics::Feature_SHOP::PRODUCT_ID::NONE;

    // Learns its shop and its index in the tab; its button buys it from then on.
    void Init(CoinShop& coinShop, int id);
    [[nodiscard]] int Id() const { return _id; }
    [[nodiscard]] CoinShop* Shop() const { return _coinShop; }

    void Purchase();

private:
    CoinShop* _coinShop = nullptr;
    int _id = -1;
    bool _wired = false;
};

}  // namespace Brickvale
