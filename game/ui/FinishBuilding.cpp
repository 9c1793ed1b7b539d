/*
 * Prices the instant completion of one building and, on consent, takes the gold and starts the
 * construction. SetBuilding has to run for each offer, since the price and record id it stores are
 * what Yes charges and begins. Yes goes through the balance, the record and the payment in that
 * order, so a refusal at one step leaves the later ones undone. Opening the popup also requests an
 * ad and a banner, and closing it hides the banner.
 */
#include "game/ui/FinishBuilding.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/ui/ConstructionActions.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
}

void FinishBuilding::Awake() {
    OnTap(_yes, [this] { Yes(); });
    OnTap(_no, [this] { No(); });
    OnTap(_exit, [this] { Exit(); });
}

// An id with no record is still stored, at price 0; Yes then turns it away by the same range
// check.
void FinishBuilding::SetBuilding(int id) {
    _idBuilding = id;
    _amountCoin = 0;
    DataManager* data = AwakeDataManager();
    if (data && id >= 0 && id < data->GetAmountElementBuildingSaving()) {
        const AutoBuildingSaving& record = data->GetAutoBuildingSaving(id);
        // Both lists count as missing: 7 remaining and 3 waiting cost (7 + 3) * 10 = 100 gold.
        _amountCoin = static_cast<int>(record.BitIndexRemaining.size() + record.BitWaiting.size()) * GoldPerVoxel;
    } else {
        Engine::Log::warn("No building record {} to finish", id);
    }
    if (_text) _text->SetText("你想花费 " + std::to_string(_amountCoin) + " 硬币完成建造?");
}

void FinishBuilding::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_finish_building, POPUP::ACTION_NAME::_open);
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit([] {}, "完成建造", false);
        ads->ShowBanner();
    }
}

void FinishBuilding::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void FinishBuilding::Yes() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_finish_building, POPUP::BUTTON_NAME::_yes,
                                     POPUP::ACTION_NAME::_click_button);
    DataManager* data = AwakeDataManager();
    if (!data) return;
    if (data->GetCoin(TypeCoin::Gold) - static_cast<float>(_amountCoin) < 0.0f) {
        // The popup is not dismissed here, so the offer is still on the stack beneath the coin
        // popup.
        if (_notEnoughCoin && _uiManager) {
            _notEnoughCoin->SetCoinNeed(TypeCoin::Gold, Analytics::FROM::_complete_building);
            _uiManager->PushUIToStack(_notEnoughCoin->ID());
        }
        return;
    }
    // Nothing is charged for a building no construction can finish.
    if (!_playerManager || _idBuilding < 0 || _idBuilding >= data->GetAmountElementBuildingSaving()) {
        Engine::Log::warn("No construction to finish building {}", _idBuilding);
        Dismiss();
        return;
    }
    // A refused payment leaves the popup open and nothing begun.
    if (!data->TakeCoin(_amountCoin, TypeCoin::Gold)) return;
    _playerManager->BeginBuilding(_idBuilding);
    Dismiss();
}

void FinishBuilding::No() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_finish_building, POPUP::BUTTON_NAME::_no,
                                     POPUP::ACTION_NAME::_click_button);
    Dismiss();
}

void FinishBuilding::Exit() { Dismiss(); }

}  // namespace Brickvale
