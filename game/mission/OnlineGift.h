#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/OnlineGiftData.h"

namespace Engine {
class Text;
}

namespace Brickvale {
class UIManager;
class UIStack;
}  // namespace Brickvale

namespace Brickvale::Mission {

// The online gift's clock: it runs on real time while the player is in the
// world, pushes the gift screen when the next chest is due and waits for its
// claim. Nothing is saved; each world start begins the cycle again.
class OnlineGift : public Engine::Component {
public:
    std::shared_ptr<OnlineGiftData> _onlineGiftData;  // content/catalogues/gifts.json when unset
    UIStack* _onlineGiftUI = nullptr;
    UIManager* _uiManager = nullptr;
    Engine::Text* _timeText = nullptr;

    void Awake() override;
    void Update() override;

    [[nodiscard]] int GetCurrentGift() const { return _currentGift; }
    [[nodiscard]] int GetGiftCurrentTake() const { return _giftCurrentTake; }
    [[nodiscard]] bool GetHastakeGift() const { return _hastakeGift; }
    [[nodiscard]] const OnlineGiftData& GetOnlineGiftData() const { return *_onlineGiftData; }
    [[nodiscard]] float Elapsed() const { return _timeForTakeGift; }
    [[nodiscard]] bool Running() const { return _continue; }
    // The share of the current chest's interval that has passed.
    [[nodiscard]] float GetPercentRemaining() const;
    // Claims the due chest once: true with its [gold, gem], false when none waits.
    std::pair<bool, std::array<int, 2>> TakeGift();

    // "mm:ss" of `seconds` left, each part two digits.
    static std::string Countdown(float seconds);

private:
    Engine::Routine RestartAfterClaim(bool lastChest);
    [[nodiscard]] float TimeOf(int gift) const;

    float _timeForTakeGift = 0.0f;
    int _currentGift = 0;
    int _giftCurrentTake = -1;
    bool _continue = true;
    bool _hastakeGift = true;
};

}  // namespace Brickvale::Mission
