/*
 * Pays the rewards for levels gained and shows the buildings they unlock. Enabling the popup
 * starts a new showing and asks for an ad; Opened then adds up what is owed. Close pays it once,
 * ClaimDouble pays it twice after a rewarded video, and both end in the closing routine. Callbacks
 * can arrive late, so _showing ties them to their showing, _canInteract holds taps back until the
 * popup has opened, and _paid lets a showing pay only once.
 */
#include "game/ui/PopupLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
constexpr int LevelReachedSound = 3;
}  // namespace

// Level data set on the popup itself goes before the data manager's; with neither the result is
// null, which Opened checks for.
const LevelData* PopupLevel::Levels() const {
    if (_levelData) return _levelData;
    const DataManager* data = AwakeDataManager();
    return data ? &data->Levels() : nullptr;
}

const BuildingFactory* PopupLevel::Buildings() const {
    if (_buildingFactory) return _buildingFactory;
    const DataManager* data = AwakeDataManager();
    return data ? &data->Buildings() : nullptr;
}

void PopupLevel::Awake() {
    OnTap(_exit, [this] { Close(); });
    OnTap(_otherExit, [this] { Close(); });
    OnTap(_claim, [this] { ClaimDouble(); });
}

void PopupLevel::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    // A new number makes callbacks from earlier showings stale: one that captured 3 does nothing
    // once _showing is 4.
    ++_showing;
    _canInteract = false;
    _paid = false;
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_level_up, POPUP::ACTION_NAME::_open);
    auto opened = WhileAlive([this, showing = _showing] {
        if (showing == _showing) Opened();
    });
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit(opened, "Toggle Run Out Block", false);
        ads->ShowBanner();
    } else {
        // Without an ad manager nothing would call back, so the popup opens at once.
        opened();
    }
}

void PopupLevel::ClearIcons() {
    _shownBuildings.clear();
    if (!_content) return;
    // This is a copy, since detaching icons in the loop changes the child list.
    const std::vector<Engine::GameObject*> icons = _content->Children();
    for (Engine::GameObject* icon : icons) {
        GetScene().Destroy(*icon);
        // Detached right away, so the content no longer counts the old icons when Opened adds new
        // ones.
        icon->SetParent(nullptr, false);
    }
}

void PopupLevel::Opened() {
    _canInteract = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(LevelReachedSound);
    ClearIcons();
    const DataManager* data = AwakeDataManager();
    const LevelData* levels = Levels();
    const BuildingFactory* buildings = Buildings();
    // Without a data manager the level equals _lastLevel, so the loop below doesn't run and both
    // rewards stay 0.
    const int level = data ? data->GetLevelPlayer() : _lastLevel;
    // Levels still owed from before a restart are paid with this showing.
    if (data && data->UserData.LastLevel) _lastLevel = std::min(_lastLevel, *data->UserData.LastLevel);
    int gold = 0, gem = 0;
    // Each pass covers the step from level i to i + 1. With _lastLevel 3 and level 5 it runs for i
    // = 3 and 4, adds the rewards at indexes 2 and 3, and shows buildings unlocked at levels 4 and
    // 5.
    for (int i = _lastLevel; level >= i + 1; ++i) {
        // A level outside the table adds no reward, but its buildings are still shown.
        if (levels && i >= 1 && i <= static_cast<int>(levels->LevelDatas.size())) {
            gold += levels->LevelDatas[static_cast<std::size_t>(i - 1)].GoldReward;
            gem += levels->LevelDatas[static_cast<std::size_t>(i - 1)].GemReward;
        }
        if (!buildings) continue;
        for (const BuildingData& building : buildings->BuildingDatas) {
            if (building.LevelUnlock != i + 1) continue;
            _shownBuildings.push_back(building.Id);
            if (_content && _buildingIcon) {
                Engine::GameObject& icon = _buildingIcon(*_content, building);
                icon.GetTransform().SetLocalScale(glm::vec3(1.0f));
            }
        }
    }
    _amountGoldAdd = gold;
    _amountGemAdd = gem;
    // Fixed here together with the amounts, so a level gained while the popup is up isn't marked
    // as paid.
    _rewardedLevel = std::max(level, _lastLevel);
    if (_textGold) _textGold->SetText(std::to_string(gold));
    if (_textGem) _textGem->SetText(std::to_string(gem));
    if (_claim) {
        Engine::GameObject& claim = _claim->GetGameObject();
        Engine::Tweener& tweens = Engine::Tweener::Get();
        // Stops a pulse left from an earlier showing before the scale is reset, so the two don't
        // fight over it.
        tweens.Cancel(claim);
        claim.GetTransform().SetLocalScale(glm::vec3(1.0f));
        tweens.Scale(claim, glm::vec3(1.2f), 0.2f).SetIgnoreTimeScale().SetOnComplete([&claim] {
            Engine::Tweener::Get().Scale(claim, glm::vec3(1.0f), 0.2f).SetIgnoreTimeScale();
        });
    }
}

// Returns true only for the call that pays; callers use this to decide whether to go on with the
// effects and closing.
bool PopupLevel::Pay(int times) {
    DataManager* data = AwakeDataManager();
    if (_paid || !data) return false;
    _paid = true;
    // Marked paid in the record first: a crash between the two payments
    // loses the rest rather than paying the popup again after a restart.
    if (_rewardedLevel >= data->UserData.Level) {
        data->UserData.LastLevel.reset();
    } else {
        // The player has levelled on since Opened: with 5 rewarded and the record at 6, storing 5
        // makes the next showing start there and pay the step to 6.
        data->UserData.LastLevel = _rewardedLevel;
    }
    data->AddCoin(_amountGemAdd * times, TypeCoin::Gem);
    data->AddCoin(_amountGoldAdd * times, TypeCoin::Gold);
    _lastLevel = _rewardedLevel;
    return true;
}

void PopupLevel::PlayBursts() {
    if (_effectGold) {
        if (auto* rect = _effectGold->GetComponent<Engine::RectTransform>()) rect->AnchoredPosition = glm::vec2(0.0f);
        _burst.Play(*_effectGold, _goldPosition);
    }
    if (_effectGem) {
        if (auto* rect = _effectGem->GetComponent<Engine::RectTransform>()) rect->AnchoredPosition = glm::vec2(0.0f);
        _burst.Play(*_effectGem, _gemPosition);
    }
}

void PopupLevel::Close() {
    // The order matters: Pay has side effects and must not run before the popup has opened. A
    // second tap stops here too, as Pay then returns false.
    if (!_canInteract || !Pay(1)) return;
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    bool ratingShown = false;
    const DataManager* data = AwakeDataManager();
    if (data && data->GetLevelPlayer() == 2 && !data->GetUserHasRatingGame()) {
        EventOnRequestRating.Invoke();
        if (_ratingPanel && _uiManager) {
            _uiManager->PushUIToStack(_ratingPanel->ID());
            // Set only when the panel was really pushed; otherwise the popup still closes by
            // itself.
            ratingShown = true;
        }
    }
    PlayBursts();
    // Under the rating panel the popup waits for the panel to send the stack home.
    if (!ratingShown) StartRoutine(ClosingRoutine());
}

void PopupLevel::ClaimDouble() {
    if (!_canInteract) return;
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_level_up, POPUP::BUTTON_NAME::_claimx2,
                                     POPUP::ACTION_NAME::_click_button);
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The ad pays the showing it was chosen in, and only if nothing was paid yet.
    ads->ShowRewardVideo(WhileAlive([this, showing = _showing] {
                             // The showing is compared first, so a late video can't use up the
                             // payment of a newer one. If Close has already paid, Pay refuses.
                             if (showing != _showing || !Pay(2)) return;
                             PlayClickSound();
                             PlayBursts();
                             // The popup may have been hidden while the video ran; the reward is
                             // still paid, but there is nothing left to close.
                             if (GetGameObject().ActiveInHierarchy()) StartRoutine(ClosingRoutine());
                         }),
                         "Buy Coin By Ads");
}

Engine::Routine PopupLevel::ClosingRoutine() {
    _canInteract = false;
    // Leaves time for the bursts to play before the popup goes.
    co_await Engine::Wait(ClosingSeconds);
    Dismiss();
}

}  // namespace Brickvale
