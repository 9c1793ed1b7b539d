/*
 * Runs the coin shop popup, whose gold and gem tabs offer items that add coins, some at a price in
 * coins. Awake links the items to the shop and wires the buttons; Buy then handles a whole
 * exchange, from the balance check to the coin burst. GoBack and OnChangeDisable both see to it
 * that the HUD's balance buttons are usable again.
 */
#include "game/ui/CoinShop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/screens/SceneManagers.h"
#include "game/ui/ShopItem.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using SHOP = AppEventTracker::SHOP;

void Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}
}  // namespace

void CoinShop::Awake() {
    for (auto* tab : {&_shopItemGold, &_shopItemGem}) {
        for (std::size_t i = 0; i < tab->size(); ++i) {
            // Indices count within one tab, so both tabs start at 0, and an empty slot still uses
            // up its number.
            if ((*tab)[i]) (*tab)[i]->Init(*this, static_cast<int>(i));
        }
    }
    ActiveTargetTab(_currentTab);
    OnTap(_buttonTabGold, [this] { ActiveTargetTab(GoldTab); });
    OnTap(_buttonTabGem, [this] { ActiveTargetTab(GemTab); });
    OnTap(_goBack, [this] { GoBack(); });
}

void CoinShop::ActiveTargetTab(int tab) {
    // Unknown ids leave the current tab showing.
    if (tab != GoldTab && tab != GemTab) return;
    _currentTab = tab;
    Show(_shopGold, tab == GoldTab);
    Show(_highlightTabGold, tab == GoldTab);
    Show(_shopGem, tab == GemTab);
    Show(_highlightTabGem, tab == GemTab);
}

void CoinShop::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit([] {}, "Open Coin Shop", false);
        ads->ShowBanner();
    }
}

void CoinShop::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    // Left without its back button (the stack went home): the HUD must not stay locked.
    if (_uiManager) {
        const auto& stack = _uiManager->Stack();
        // Being disabled while still on the stack means another screen may only be covering the
        // shop, so the buttons stay as they are.
        if (std::find(stack.begin(), stack.end(), this) == stack.end()) EnableBalanceButtons();
    }
}

void CoinShop::EnableBalanceButtons() {
    if (_toggleShopCoinGold) _toggleShopCoinGold->Interactable = true;
    if (_toggleShopCoinGem) _toggleShopCoinGem->Interactable = true;
}

void CoinShop::GoBack() {
    EnableBalanceButtons();
    Dismiss();
}

void CoinShop::NeedMoreCoin(Brickvale::TypeCoin typeCoin) {
    if (!_notEnoughCoin || !_uiManager) return;
    _uiManager->PushUIToStack(_notEnoughCoin->ID());
    _notEnoughCoin->SetCoinNeed(typeCoin, Analytics::FROM::_play_screen);
}

void CoinShop::Buy(ShopItem& item) {
    PlayClickSound();
    if (Closing()) return;
    DataManager* data = AwakeDataManager();
    if (!data || (item._amountGoldAdd == 0 && item._amountGemAdd == 0)) return;
    // A price of 0 skips the check, and an exact balance is enough: 100 - 100 is not below zero.
    // Both coins are checked before either is taken, so a refused purchase costs nothing.
    const bool goldShort = item._amountGoldTake != 0 &&
                           data->GetCoin(TypeCoin::Gold) - static_cast<float>(item._amountGoldTake) < 0.0f;
    const bool gemShort = item._amountGemTake != 0 &&
                          data->GetCoin(TypeCoin::Gem) - static_cast<float>(item._amountGemTake) < 0.0f;
    if (goldShort || gemShort) {
        // Gold is reported first when both run short.
        NeedMoreCoin(goldShort ? TypeCoin::Gold : TypeCoin::Gem);
        return;
    }
    if (item._amountGoldTake != 0) data->TakeCoin(item._amountGoldTake, TypeCoin::Gold);
    if (item._amountGemTake != 0) data->TakeCoin(item._amountGemTake, TypeCoin::Gem);

    // One purchase gives one kind of coin, and gold takes precedence if both amounts are set.
    const bool givesGold = item._amountGoldAdd != 0;
    const SHOP::FROM from = _uiManager ? _uiManager->GetTrackingFromUIStackPrevious() : SHOP::FROM::NONE;
    if (givesGold) {
        data->AddCoin(item._amountGoldAdd, TypeCoin::Gold);
    } else {
        data->AddCoin(item._amountGemAdd, TypeCoin::Gem);
    }
    AppEventTracker::PushActionUserInShopCoin(item._purchaseProduct, givesGold ? SHOP::TYPE_SHOP::_coin : SHOP::TYPE_SHOP::_gem,
                                              SHOP::ACTION_TYPE::_action, SHOP::ACTION_NAME::_purchase, from);
    Engine::GameObject* effect = givesGold ? EffectGold : EffectGem;
    // The exchange is complete by now, so a missing effect costs only the animation.
    if (!effect) return;
    auto* at = item.GetGameObject().GetComponent<Engine::RectTransform>();
    auto* rect = effect->GetComponent<Engine::RectTransform>();
    // Moves the burst to the bought item, so the coins start there.
    if (at && rect) rect->SetCanvasPosition(at->CanvasPosition());
    _burst.Play(*effect, givesGold ? GoldPosition : GemPosition);
}

}  // namespace Brickvale
