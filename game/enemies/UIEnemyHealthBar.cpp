/*
 * Runs a countdown that decides whether the health bar is visible. SetHealth restarts it and
 * Update does the showing, hiding and final removal.
 */
#include "game/enemies/UIEnemyHealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/enemies/WorldBar.h"

namespace Brickvale {

namespace {
constexpr float kShowTime = 3.0f;
}

void UIEnemyHealthBar::Awake() {
    if (!_slider) _slider = GetComponentInChildren<WorldBar>(true);
}

void UIEnemyHealthBar::Update() {
    _timeUntilBarIsHidden -= GetTime().DeltaTime;
    if (!_slider) return;
    Engine::GameObject& bar = _slider->GetGameObject();
    if (_timeUntilBarIsHidden <= 0.0f) {
        _timeUntilBarIsHidden = 0.0f;
        // The countdown starts at 0, so the bar is hidden from the first update until SetHealth is
        // called.
        bar.SetActive(false);
    } else if (!bar.ActiveSelf()) {
        bar.SetActive(true);
    }
    if (_slider->Value() <= 0.0f) {
        GetScene().Destroy(bar);
        // Cleared so that later calls skip the destroyed bar and SliderExists turns false.
        _slider = nullptr;
    }
}

void UIEnemyHealthBar::SetMaxHealth(int maxHealth) {
    if (!_slider) return;
    // The maximum goes first because SetValue clamps to it.
    _slider->MaxValue = static_cast<float>(maxHealth);
    _slider->SetValue(static_cast<float>(maxHealth));
}

void UIEnemyHealthBar::SetHealth(int health) {
    if (_slider) _slider->SetValue(static_cast<float>(health));
    _timeUntilBarIsHidden = kShowTime;
}

}  // namespace Brickvale
