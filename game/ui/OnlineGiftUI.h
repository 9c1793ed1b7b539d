/*
 * Declares a popup whose widgets are public pointers filled from outside, while the steps of a
 * claim stay private. The widget lists run in parallel: index i in each belongs to gift i.
 */
#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/CoinBurst.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace Engine

namespace Brickvale::Mission {

class OnlineGift;

// The gift screen: one bar and chest per gift, the due chest lit, and the
// claim buttons (after an interstitial, or doubled after a rewarded video).
class OnlineGiftUI : public PopupScreen {
public:
    // May be null: the popup then still opens, but chests, bars and claims are left alone.
    OnlineGift* _onlineGift = nullptr;
    std::vector<Engine::Slider*> _sliderMinutes;
    std::vector<Engine::GameObject*> _chestClose;
    std::vector<Engine::GameObject*> _chestOpen;
    std::vector<Engine::GameObject*> _effectShine;
    std::vector<Engine::Text*> _textTimeGift;
    Engine::Button* _claim = nullptr;
    Engine::Button* _claimx2 = nullptr;
    Engine::Button* _exit = nullptr;
    // Shown over its button while there is nothing to claim.
    Engine::GameObject* _fadeClaim = nullptr;
    Engine::GameObject* _fadeClaimx2 = nullptr;
    Engine::GameObject* _effectGold = nullptr;
    Engine::GameObject* _effectGem = nullptr;
    // Where the gold burst flies to; it starts at the chest.
    const Engine::RectTransform* _goldPosition = nullptr;
    const Engine::RectTransform* _gemPosition = nullptr;
    // False from the start of the closing wait until the next opening.
    bool _canInteract = true;

    void Awake() override;
    void Start() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void Update() override;
    void OnEscape() override;

    void Claim();
    void ClaimX2();

private:
    [[nodiscard]] bool ClaimWaiting() const;
    void Pay(int multiplier);
    void UpdateChests();
    void PlayEffects(int gold, int gem);
    void LabelChests();
    Engine::Routine CloseAfterClaim();

    CoinBurst _burst;
};

}  // namespace Brickvale::Mission
