/*
 * Offers a refill of one block type, paid for with coins or gems or earned by watching an ad.
 * SetBlock picks the catalogue item and fills the widgets; BuyNow and RefillByAd then both end in
 * Refill, which adds the stock and refreshes the toolbar. When the player cannot pay, the popup
 * stays and the not-enough-coin screen is pushed onto the stack.
 */
#include "game/ui/RunOutBlock.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/screens/SceneManagers.h"
#include "game/ui/ToolBar.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
constexpr char32_t CoinsGlyph = 0xf51e, GemGlyph = 0xf3a5;
}  // namespace

// A catalogue set on the popup wins over the data manager's. The result is null when neither
// exists, so callers check it before use.
const ItemFactory* RunOutBlock::Catalogue() const {
    if (_itemFactory) return _itemFactory;
    const DataManager* data = AwakeDataManager();
    return data ? &data->Items() : nullptr;
}

void RunOutBlock::Awake() {
    OnTap(_buyNow, [this] { BuyNow(); });
    OnTap(_refill, [this] { RefillByAd(); });
    OnTap(_exit, [this] { Exit(); });
    OnTap(_otherExit, [this] { Exit(); });
}

void RunOutBlock::SetBlock(int id) {
    // Stored before the range check, so after a bad id the widgets keep their previous content
    // while BuyNow and Refill reject the id by checks of their own.
    _currentBlock = id;
    const ItemFactory* items = Catalogue();
    if (!items || id < 0 || id >= static_cast<int>(items->ItemDatas.size())) {
        Engine::Log::warn("No catalogue item {} to refill", id);
        return;
    }
    const Item& item = items->ItemDatas[static_cast<std::size_t>(id)];
    if (_icon) {
        const Engine::Sprite* sprite = _iconOf ? _iconOf(id) : nullptr;
        _icon->SetSprite(sprite);
        // White leaves the sprite's own colours unchanged; without a sprite the image is tinted
        // brown instead.
        _icon->Color = sprite ? glm::vec4(1.0f) : glm::vec4(0.62f, 0.45f, 0.28f, 1.0f);
    }
    if (_name) _name->SetText(item.Name);
    if (_amount) _amount->SetText("x" + std::to_string(item.AmountByBuy));
    if (_price) _price->SetText(std::to_string(item.Price));
    if (_priceIcon) _priceIcon->SetText(Engine::IconText(item.TypeCoin == TypeCoin::Gem ? GemGlyph : CoinsGlyph));
}

void RunOutBlock::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_refill, POPUP::ACTION_NAME::_open);
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit([] {}, "Toggle Run Out Block", false);
        ads->ShowBanner();
    }
}

void RunOutBlock::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void RunOutBlock::BuyNow() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_refill, POPUP::BUTTON_NAME::_refill_by_coin,
                                     POPUP::ACTION_NAME::_click_button);
    DataManager* data = AwakeDataManager();
    const ItemFactory* items = Catalogue();
    if (!data || !items || _currentBlock < 0 || _currentBlock >= static_cast<int>(items->ItemDatas.size())) return;
    const Item& item = items->ItemDatas[static_cast<std::size_t>(_currentBlock)];
    // Payment comes first: stock is added only once TakeCoin has reported success, in the currency
    // the item is priced in.
    if (data->TakeCoin(item.Price, item.TypeCoin)) {
        Refill(_currentBlock);
        Dismiss();
        return;
    }
    if (_notEnoughCoin && _uiManager) {
        _uiManager->PushUIToStack(_notEnoughCoin->ID());
        _notEnoughCoin->SetCoinNeed(item.TypeCoin, Analytics::FROM::_play_screen);
    }
}

void RunOutBlock::RefillByAd() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_refill, POPUP::BUTTON_NAME::_refill_by_ad,
                                     POPUP::ACTION_NAME::_click_button);
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // Copied because SetBlock may change _currentBlock before the ad ends; the reward has to go to
    // the block the ad was started for.
    const int block = _currentBlock;
    ads->ShowRewardVideo(WhileAlive([this, block] {
                             Refill(block);
                             PlayClickSound();
                             // The reward arrives later, when another screen may cover this one,
                             // so the popup closes only if it is still on top.
                             if (IsTop()) Dismiss();
                         }),
                         "Refill Block");
}

// Repeats the range check because the ad path arrives here without passing through BuyNow. One
// refill adds AmountByBuy blocks: an item with 20 there gains 20, whichever way it was obtained.
void RunOutBlock::Refill(int block) {
    const ItemFactory* items = Catalogue();
    DataManager* data = AwakeDataManager();
    if (!data || !items || block < 0 || block >= static_cast<int>(items->ItemDatas.size())) return;
    data->AddBlock(block, items->ItemDatas[static_cast<std::size_t>(block)].AmountByBuy);
    if (_toolBar) _toolBar->UpdateAmounts();
}

void RunOutBlock::Exit() { Dismiss(); }

}  // namespace Brickvale
