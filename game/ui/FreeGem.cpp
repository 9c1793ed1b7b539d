/*
 * Pays gems for a watched ad: a tap on the button leads to Claim, which logs the click and hands
 * the ad service a callback that adds the gems. Without an ad service the tap is logged and
 * nothing is paid.
 */
#include "game/ui/FreeGem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
}

void FreeGem::Awake() {
    if (!_uiManager) _uiManager = GetGameObject().GetComponentInParent<UIManager>();
    if (_freegem) _freegem->OnClick.AddListener([this] {
        PlayClickSound();
        Claim();
    });
}

void FreeGem::Claim() {
    const POPUP::POP_UP_NAME popup = _uiManager ? _uiManager->GetPopupNameUIStack() : POPUP::POP_UP_NAME::NONE;
    AppEventTracker::PushActionPopup(popup, POPUP::BUTTON_NAME::_free_gem, POPUP::ACTION_NAME::_click_button);
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    ads->ShowRewardVideo(
        [alive = std::weak_ptr<const bool>(_alive)] {
            // Once the component is destroyed its token has expired, and a late payout adds
            // nothing.
            if (alive.expired()) return;
            if (DataManager* data = AwakeDataManager()) data->AddCoin(GemsByAd, TypeCoin::Gem);
        },
        "Free Gem");
}

}  // namespace Brickvale
