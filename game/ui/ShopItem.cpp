/*
 * Connects a pack's button to its shop; Init may run again to change the shop or index, since the
 * listener is added once and reads both at tap time.
 */
#include "game/ui/ShopItem.h"

#include "engine/ui/Button.h"
#include "game/ui/CoinShop.h"

namespace Brickvale {

void ShopItem::Init(CoinShop& coinShop, int id) {
    _coinShop = &coinShop;
    _id = id;
    if (_purchase && !_wired) {
        _wired = true;
        _purchase->OnClick.AddListener([this] { Purchase(); });
    }
}

void ShopItem::Purchase() {
    if (_coinShop) _coinShop->Buy(*this);
}

}  // namespace Brickvale
