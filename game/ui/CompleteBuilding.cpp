/*
 * Runs the popup for a finished building from its opening to the rating request. Init has to store
 * both indices before the screen is enabled, because OnChangeEnable uses them to report the
 * completion and ShowRewards to find the texts. The rewards are handed to the ad manager as a
 * callback, or shown at once when there is none. Closing hides the banner and counts the building
 * towards the rating panel.
 */
#include "game/ui/CompleteBuilding.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/services/RemoteConfigControl.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
using BUILDING = AppEventTracker::BUILDING;
constexpr int BuildingCompletedSound = 2;

void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

// Stored unchecked; the ranges are tested where the indices are used, and -1 stands for no
// building.
void CompleteBuilding::Init(int idBuilding, int id) {
    _idBuildingInListSave = idBuilding;
    _idInBuildingData = id;
}

void CompleteBuilding::Awake() { OnTap(_exit, [this] { Exit(); }); }

void CompleteBuilding::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_complete_building, POPUP::ACTION_NAME::_open);
    DataManager* data = AwakeDataManager();
    const BuildingFactory* catalogue = _buildingFactory ? _buildingFactory : (data ? &data->Buildings() : nullptr);
    // The data test comes first and short-circuits, so the record count is read only with a data
    // manager present.
    const bool recordKnown = data && _idBuildingInListSave >= 0 &&
                             _idBuildingInListSave < data->GetAmountElementBuildingSaving();
    const bool entryKnown = catalogue && _idInBuildingData >= 0 &&
                            _idInBuildingData < static_cast<int>(catalogue->BuildingDatas.size());
    if (recordKnown && entryKnown) {
        const BuildingData& entry = catalogue->BuildingDatas[static_cast<std::size_t>(_idInBuildingData)];
        const bool boughtOut = data->GetAutoBuildingSaving(_idBuildingInListSave).HasActiveAutoBuilding;
        AppEventTracker::PushActionUserInBuilding(entry.Name, entry.TYPE_BUILDING, BUILDING::ACTION_TYPE::_action,
                                                  BUILDING::ACTION_NAME::_complete,
                                                  boughtOut ? BUILDING::TYPE_COMPLETE::_use_coin
                                                            : BUILDING::TYPE_COMPLETE::_normal);
    } else {
        Engine::Log::warn("Completed building {} (catalogue {}) is unknown", _idBuildingInListSave, _idInBuildingData);
    }
    // The callback holds a bare this, so the popup has to be alive whenever the ad manager runs
    // it.
    auto shown = [this] { ShowRewards(); };
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit(shown, "Complete Building", false);
        ads->ShowBanner();
    } else {
        shown();
    }
}

void CompleteBuilding::ShowRewards() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(BuildingCompletedSound);
    DataManager* data = AwakeDataManager();
    const BuildingFactory* catalogue = _buildingFactory ? _buildingFactory : (data ? &data->Buildings() : nullptr);
    // An unknown id leaves the texts as they were, though the sound has already played.
    if (!catalogue || _idInBuildingData < 0 || _idInBuildingData >= static_cast<int>(catalogue->BuildingDatas.size()))
        return;
    const BuildingData& entry = catalogue->BuildingDatas[static_cast<std::size_t>(_idInBuildingData)];
    SetText(_expReward, "经验值 +" + std::to_string(entry.ExpReward));
    SetText(_goldReward, "+" + std::to_string(entry.GoldReward));
    SetText(_gemReward, "+" + std::to_string(entry.GemReward));
    SetText(_houseName, "你得到了" + entry.Name + "!");
}

void CompleteBuilding::Exit() {
    // The level check and the end of the firework are handed to Dismiss as its callback, not run
    // before it.
    Dismiss([this] {
        if (DataManager* data = AwakeDataManager()) data->CheckLevel();
        if (_firework) _firework->SetActive(false);
    });
}

void CompleteBuilding::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    CountTowardsRating();
}

void CompleteBuilding::CountTowardsRating() {
    DataManager* data = AwakeDataManager();
    if (!data || data->GetUserHasRatingGame()) return;
    // The comparison is strict and the count rises only in the else branch. With minBuilding at 3
    // and a count of 0, four closings bring it to 4 and the fifth asks for the rating and resets
    // it.
    if (RemoteConfigControl::minBuilding < data->CountAfterAmountBuildingShowPopupRate) {
        // Reset before the panel is looked for, so a scene without one also starts counting again
        // from 0.
        data->CountAfterAmountBuildingShowPopupRate = 0;
        EventOnRequestRating.Invoke();
        if (_ratingPanel && _uiManager) {
            _uiManager->PushUIToStack(_ratingPanel->ID());
        } else {
            Engine::Log::warn("Rating panel not assigned to this scene");
        }
    } else {
        ++data->CountAfterAmountBuildingShowPopupRate;
    }
}

}  // namespace Brickvale
