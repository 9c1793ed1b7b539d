/*
 * Asks the player to confirm taking down one placed building and hands the work to
 * ConstructionActions. SetBuilding has to store the record index before Yes can act on it. Yes
 * reports the tap, starts the removal and closes the popup; No and Exit close it and leave the
 * building alone. The banner follows the popup: shown on enable, hidden on disable.
 */
#include "game/ui/RemoveBuilding.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/ui/ConstructionActions.h"
#include "game/screens/SceneManagers.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
using BUILDING = AppEventTracker::BUILDING;
}  // namespace

void RemoveBuilding::Awake() {
    OnTap(_yesButton, [this] { Yes(); });
    OnTap(_noButton, [this] { No(); });
    OnTap(_exit, [this] { Exit(); });
}

void RemoveBuilding::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_remove_building, POPUP::ACTION_NAME::_open);
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit([] {}, "Remove Building", false);
        ads->ShowBanner();
    }
}

void RemoveBuilding::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void RemoveBuilding::Yes() {
    DataManager* data = AwakeDataManager();
    // Guards the name and tab lookups below as well as the removal. The index must lie between 0
    // and the record count minus 1: with 3 records, 2 passes and 3 fails, and so does the initial
    // -1.
    const bool known = data && _idBuilding >= 0 && _idBuilding < data->GetAmountElementBuildingSaving();
    if (known) {
        AppEventTracker::PushActionUserInBuilding(data->GetNameBuilding(_idBuilding), data->GetTabBuilding(_idBuilding),
                                                  BUILDING::ACTION_TYPE::_action, BUILDING::ACTION_NAME::_remove_building,
                                                  BUILDING::TYPE_COMPLETE::NONE);
    }
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_remove_building, POPUP::BUTTON_NAME::_yes,
                                     POPUP::ACTION_NAME::_click_button);
    // Without a valid record or a ConstructionActions object nothing is removed, yet the popup
    // still closes.
    if (known && _playerManager) {
        _playerManager->BeginRemoveBuilding(_idBuilding);
    } else {
        Engine::Log::warn("No construction to take down building {}", _idBuilding);
    }
    Dismiss();
}

void RemoveBuilding::No() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_remove_building, POPUP::BUTTON_NAME::_no,
                                     POPUP::ACTION_NAME::_click_button);
    Dismiss();
}

void RemoveBuilding::Exit() { Dismiss(); }

}  // namespace Brickvale
