/*
 * Runs the popup for a shortfall of gems or gold, offering the shop or a rewarded ad. SetCoinNeed
 * picks the currency and fills in the texts and icons; the stored currency then decides which shop
 * tab opens and what the ad pays. It also stores where the popup was opened from, which is
 * reported when the player goes on to the shop.
 */
#include "game/ui/NotEnoughCoin.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/ui/CoinShop.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
using SHOP = AppEventTracker::SHOP;

void SetText(Engine::Text* text, const char* value) {
    if (text) text->SetText(value);
}
void Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}
}  // namespace

void NotEnoughCoin::Awake() {
    OnTap(_goToShop, [this] { GoToShop(); });
    OnTap(_buy, [this] { BuyByAd(); });
    OnTap(_exit, [this] { Exit(); });
    OnTap(_otherExit, [this] { Exit(); });
}

void NotEnoughCoin::SetCoinNeed(Brickvale::TypeCoin typeCoin, Analytics::FROM openFrom) {
    _typeCoin = typeCoin;
    _openFrom = openFrom;
    POPUP::POP_UP_NAME name = POPUP::POP_UP_NAME::NONE;
    switch (typeCoin) {
        case Brickvale::TypeCoin::Gem:
            SetText(_text, "你需要更多钻石");
            SetText(_textTitle, "钻石不够");
            // This label is fixed text, while the payout comes from GemByAd, and from GoldByAd for
            // gold. Change them together.
            SetText(_textBuy, "+5");
            name = POPUP::POP_UP_NAME::_not_enough_gem;
            break;
        case Brickvale::TypeCoin::Gold:
            SetText(_text, "你需要更多硬币");
            SetText(_textTitle, "硬币不够");
            SetText(_textBuy, "+500");
            name = POPUP::POP_UP_NAME::_not_enough_coin;
            break;
        // Any other currency leaves the texts and icons as they were and reports no opening.
        default: return;
    }
    const bool gem = typeCoin == Brickvale::TypeCoin::Gem;
    Show(_gemIcon, gem);
    Show(_gemIconBuy, gem);
    Show(_goldIcon, !gem);
    Show(_goldIconBuy, !gem);
    PopupNameUIStack = name;
    AppEventTracker::PushActionOpenPopup(name, POPUP::ACTION_NAME::_open);
}

void NotEnoughCoin::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit([] {}, "硬币不够", false);
        // The banner belongs to the time this popup is enabled; OnChangeDisable hides it again.
        ads->ShowBanner();
    }
}

void NotEnoughCoin::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void NotEnoughCoin::GoToShop() {
    const bool gem = _typeCoin == Brickvale::TypeCoin::Gem;
    AppEventTracker::PushActionPopup(gem ? POPUP::POP_UP_NAME::_not_enough_gem : POPUP::POP_UP_NAME::_not_enough_coin,
                                     POPUP::BUTTON_NAME::_go_to_shop, POPUP::ACTION_NAME::_click_button);
    // Copied together with the currency, so the callback uses the values from the tap even if
    // SetCoinNeed runs again before it.
    const Analytics::FROM from = _openFrom;
    Dismiss([this, gem, from] {
        if (_coinShop && _uiManager) {
            _uiManager->PushUIToStack(_coinShop->ID());
            // Tab 2 is for gems and tab 1 for gold. The tab is chosen after the shop has been
            // pushed.
            _coinShop->ActiveTargetTab(gem ? 2 : 1);
        }
        AppEventTracker::PushToggleShopCoin(gem ? SHOP::TYPE_SHOP::_gem : SHOP::TYPE_SHOP::_coin,
                                            SHOP::ACTION_TYPE::_start, from);
    });
}

void NotEnoughCoin::BuyByAd() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The reward is for the currency asked when the ad was chosen.
    const Brickvale::TypeCoin typeCoin = _typeCoin;
    // The callback uses this and runs after the video, when the popup may be gone, hence the
    // WhileAlive wrapper.
    ads->ShowRewardVideo(WhileAlive([this, typeCoin] {
            // Without player data nothing is paid or reported, but the popup still closes below.
            if (DataManager* data = AwakeDataManager()) {
                if (typeCoin == Brickvale::TypeCoin::Gem) {
                    data->AddCoin(GemByAd, Brickvale::TypeCoin::Gem);
                    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_not_enough_gem, POPUP::BUTTON_NAME::_gem_by_ad,
                                                     POPUP::ACTION_NAME::_click_button);
                } else {
                    data->AddCoin(GoldByAd, Brickvale::TypeCoin::Gold);
                    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_not_enough_coin,
                                                     POPUP::BUTTON_NAME::_coin_by_ad, POPUP::ACTION_NAME::_click_button);
                }
            }
            // Another screen may have come on top during the video, and it must not be disturbed.
            if (IsTop()) Dismiss();
        }),
        "Buy Coin By Ads");
}

void NotEnoughCoin::Exit() { Dismiss(); }

}  // namespace Brickvale
