/*
 * Runs a repeating cycle of timed gifts. Update adds up unscaled time until the current chest is
 * due, then pushes the gift screen and pauses the clock. TakeGift hands the amounts to its caller,
 * which has to pay them, and starts a routine that resumes the clock 4 real seconds later. Elapsed
 * time carries on from chest to chest and returns to zero only after the last one.
 */
#include "game/mission/OnlineGift.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStack.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/CatalogueFile.h"

namespace Brickvale::Mission {

void OnlineGift::Awake() {
    if (_onlineGiftData) return;
    try {
        _onlineGiftData = std::make_shared<OnlineGiftData>(OnlineGiftData::Load(OnlineGiftData::DefaultFile()));
    } catch (const CatalogueError& e) {
        Engine::Log::error("Online gift not usable: {}", e.what());
        // A default object stands in after a failed load, because the other methods dereference
        // _onlineGiftData without a null check.
        _onlineGiftData = std::make_shared<OnlineGiftData>();
    }
}

float OnlineGift::TimeOf(int gift) const {
    // Gift times are minutes from the start of the cycle, not from the previous chest.
    return _onlineGiftData->Gifts[static_cast<std::size_t>(gift)].Time * 60.0f;
}

std::string OnlineGift::Countdown(float seconds) {
    if (seconds < 0.0f) seconds = 0.0f;
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, shown as "02:05".
    const int rest = static_cast<int>(std::floor(seconds - 60.0f * static_cast<float>(minutes)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

void OnlineGift::Update() {
    const int gifts = static_cast<int>(_onlineGiftData->Gifts.size());
    if (RemoteConfigControl::ActiveOnlineGift == 0 || !_continue || _currentGift >= gifts) return;
    _timeForTakeGift += GetTime().UnscaledDeltaTime;
    const float due = TimeOf(_currentGift);
    if (_timeText) _timeText->SetText(Countdown(due - _timeForTakeGift));
    if (_timeForTakeGift < due) return;
    // Set before the push, so a screen that asks at once already finds this chest waiting.
    _giftCurrentTake = _currentGift;
    _hastakeGift = false;
    if (_uiManager && _onlineGiftUI) _uiManager->PushUIToStack(_onlineGiftUI->ID());
    _continue = false;
    ++_currentGift;
    if (_timeText) _timeText->SetText("00:00");
}

float OnlineGift::GetPercentRemaining() const {
    const int gifts = static_cast<int>(_onlineGiftData->Gifts.size());
    if (_currentGift >= gifts) return 1.0f;
    const float current = TimeOf(_currentGift);
    const float previous = _currentGift > 0 ? TimeOf(_currentGift - 1) : 0.0f;
    if (current <= previous) return 1.0f;
    // With chests at 5 and 15 minutes, 600 s elapsed gives (600 - 300) / (900 - 300) = 0.5 for the
    // second.
    return std::clamp((_timeForTakeGift - previous) / (current - previous), 0.0f, 1.0f);
}

std::pair<bool, std::array<int, 2>> OnlineGift::TakeGift() {
    if (_hastakeGift || _giftCurrentTake < 0) return {false, {0, 0}};
    _hastakeGift = true;
    const Gift& gift = _onlineGiftData->Gifts[static_cast<std::size_t>(_giftCurrentTake)];
    const bool last = _giftCurrentTake + 1 >= static_cast<int>(_onlineGiftData->Gifts.size());
    StartRoutine(RestartAfterClaim(last));
    return {true, {gift.Gold, gift.Gem}};
}

Engine::Routine OnlineGift::RestartAfterClaim(bool lastChest) {
    co_await Engine::WaitRealtime(4.0);
    _continue = true;
    // After the last chest _currentGift equals the gift count, which would keep Update idle; the
    // reset starts the cycle over.
    if (lastChest) {
        _timeForTakeGift = 0.0f;
        _currentGift = 0;
        _giftCurrentTake = -1;
    }
}

}  // namespace Brickvale::Mission
