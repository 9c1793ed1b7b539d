/*
 * Runs the gift popup: it shows how far each gift has come, lets the due one be claimed and pays
 * it out. Opening the screen sets chests, bars and close button from _onlineGift, and Update then
 * keeps the bars and claim buttons current. Claim and ClaimX2 differ in the ad and the multiplier,
 * and both end in Pay, which takes the gift, credits the coins, redraws the chests and starts the
 * delayed close. _canInteract ties these together: it blocks claims from the closing wait until
 * the popup is next opened.
 */
#include "game/ui/OnlineGiftUI.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/OnlineGift.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/screens/SceneManagers.h"

namespace Brickvale::Mission {
namespace {
using POPUP = AppEventTracker::POPUP;

// Widgets are optional: a null object is skipped, so callers can pass the result of At without a
// check.
void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
template <typename T>
T* At(const std::vector<T*>& list, int i) {
    // The widget lists may differ in length, so an index past the end gives null, as an unassigned
    // widget does.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}
std::string Minutes(float time) {
    char text[32];
    // %g drops trailing zeros: 5.0 gives "5" and 2.5 gives "2.5" before the unit is added.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(time));
    return std::string(text) + " 分钟";
}
}  // namespace

void OnlineGiftUI::Awake() {
    _canInteract = true;
    OnTap(_exit, [this] { Dismiss(); });
    OnTap(_claim, [this] { Claim(); });
    OnTap(_claimx2, [this] { ClaimX2(); });
}

void OnlineGiftUI::Start() { LabelChests(); }

void OnlineGiftUI::LabelChests() {
    if (!_onlineGift) return;
    const auto& gifts = _onlineGift->GetOnlineGiftData().Gifts;
    for (int i = 0; i < static_cast<int>(gifts.size()); ++i)
        if (Engine::Text* label = At(_textTimeGift, i)) label->SetText(Minutes(gifts[static_cast<std::size_t>(i)].Time));
}

// True while the due gift has not been taken; without an _onlineGift nothing is waiting and both
// claim buttons stay disabled.
bool OnlineGiftUI::ClaimWaiting() const { return _onlineGift && !_onlineGift->GetHastakeGift(); }

void OnlineGiftUI::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
    // Ends the lock that CloseAfterClaim set the last time the popup was used.
    _canInteract = true;
    // The remote times arrive after the screen was made.
    LabelChests();
    if (!_onlineGift) return;
    const bool waiting = ClaimWaiting();
    // With a gift waiting the close button is hidden, and OnEscape reads that same state.
    if (_exit) _exit->GetGameObject().SetActive(!waiting);
    const int current = _onlineGift->GetCurrentGift();
    const int due = _onlineGift->GetGiftCurrentTake();
    for (int i = 0; i < static_cast<int>(_chestClose.size()); ++i) {
        Engine::Slider* bar = At(_sliderMinutes, i);
        bool open = false;
        // With current 3 and due 2, chests 0 and 1 are open with full bars, chest 2 stays closed
        // and shines if it is waiting, and chest 3 shows its running progress. The bar of chest 2
        // is left to Update, which fills it because 2 < 3.
        if (i < current && i < due) {
            if (bar) bar->SetValueWithoutNotify(1.0f);
            open = true;
        } else if (i != due && bar) {
            bar->SetValueWithoutNotify(i == current ? _onlineGift->GetPercentRemaining() : 0.0f);
        }
        SetActive(At(_chestOpen, i), open);
        SetActive(At(_chestClose, i), !open);
        SetActive(At(_effectShine, i), waiting && i == due);
    }
}

void OnlineGiftUI::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void OnlineGiftUI::Update() {
    PopupScreen::Update();
    if (!_onlineGift) return;
    const int current = _onlineGift->GetCurrentGift();
    for (int i = 0; i < static_cast<int>(_sliderMinutes.size()); ++i) {
        const float value = i < current ? 1.0f : (i == current ? _onlineGift->GetPercentRemaining() : 0.0f);
        // The bars are set without notifying, so this per-frame refresh raises no change events.
        if (_sliderMinutes[static_cast<std::size_t>(i)]) _sliderMinutes[static_cast<std::size_t>(i)]->SetValueWithoutNotify(value);
    }
    const bool waiting = ClaimWaiting();
    if (_claim) _claim->Interactable = waiting;
    if (_claimx2) _claimx2->Interactable = waiting;
    SetActive(_fadeClaim, !waiting);
    SetActive(_fadeClaimx2, !waiting);
}

void OnlineGiftUI::OnEscape() {
    // A due chest is left only by claiming it, as the missing close button says.
    if (_exit && _exit->GetGameObject().ActiveSelf()) Dismiss();
}

void OnlineGiftUI::Claim() {
    if (!_canInteract) return;
    AdManager* ads = AdManager::Instance();
    // The event and the payment sit in the callback, so with an ad manager they wait for the ad
    // unit to call back.
    auto done = WhileAlive([this] {
        AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_online_gift, POPUP::BUTTON_NAME::_claim,
                                         POPUP::ACTION_NAME::_click_button);
        Pay(1);
    });
    if (ads) {
        ads->ShowAdUnit(done, "Claim OnlineGift");
    } else {
        // Without an ad manager the single reward is paid at once.
        done();
    }
}

void OnlineGiftUI::ClaimX2() {
    if (!_canInteract) return;
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_online_gift, POPUP::BUTTON_NAME::_claimx2,
                                     POPUP::ACTION_NAME::_click_button);
    // The doubled reward needs the video: without an ad manager the press is recorded but nothing
    // is paid.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardVideo(WhileAlive([this] { Pay(2); }), "Claim x2 online gift");
}

void OnlineGiftUI::Pay(int multiplier) {
    // A claim after the closing wait began, or a second one, gives nothing.
    if (!_canInteract || !_onlineGift) return;
    // The gift is taken before any coins are added, and a refused take ends here with no payment,
    // effect or close. A reward of 100 gold and 1 gem at multiplier 2 pays 200 and 2.
    const auto [taken, reward] = _onlineGift->TakeGift();
    if (!taken) return;
    const int gold = reward[0] * multiplier;
    const int gem = reward[1] * multiplier;
    if (DataManager* data = AwakeDataManager()) {
        if (gem > 0) data->AddCoin(gem, TypeCoin::Gem);
        if (gold > 0) data->AddCoin(gold, TypeCoin::Gold);
    }
    PlayClickSound();
    UpdateChests();
    PlayEffects(gold, gem);
    StartRoutine(CloseAfterClaim());
}

void OnlineGiftUI::UpdateChests() {
    // Unlike OnChangeEnable, this opens every chest below current without looking at due, since
    // Pay has just taken the gift. It relies on Pay for the null check of _onlineGift.
    const int current = _onlineGift->GetCurrentGift();
    for (int i = 0; i < static_cast<int>(_chestClose.size()); ++i) {
        const bool before = i < current;
        if (Engine::Slider* bar = At(_sliderMinutes, i))
            bar->SetValueWithoutNotify(before ? 1.0f : (i == current ? _onlineGift->GetPercentRemaining() : 0.0f));
        SetActive(At(_chestOpen, i), before);
        SetActive(At(_chestClose, i), !before);
        SetActive(At(_effectShine, i), false);
    }
}

void OnlineGiftUI::PlayEffects(int gold, int gem) {
    const int chest = _onlineGift->GetGiftCurrentTake();
    const Engine::GameObject* chestObject = At(_chestClose, chest);
    // Without a chest rectangle the burst starts from wherever the effect group already stands.
    const Engine::RectTransform* at = chestObject ? chestObject->GetComponent<Engine::RectTransform>() : nullptr;
    auto play = [&](Engine::GameObject* group, const Engine::RectTransform* target) {
        if (!group) return;
        auto* rect = group->GetComponent<Engine::RectTransform>();
        if (at && rect) rect->SetCanvasPosition(at->CanvasPosition());
        _burst.Play(*group, target);
    };
    if (gold > 0) play(_effectGold, _goldPosition);
    if (gem > 0) play(_effectGem, _gemPosition);
}

Engine::Routine OnlineGiftUI::CloseAfterClaim() {
    _canInteract = false;
    // The wait runs in real time and leaves three seconds for the burst to be seen before the
    // popup closes.
    co_await Engine::WaitRealtime(3.0);
    Dismiss();
}

}  // namespace Brickvale::Mission
