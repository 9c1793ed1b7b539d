#pragma once
#include "engine/core/Component.h"

namespace Brickvale {

class WorldBar;

// Shows a creature's health for a while after each hit, and goes for good
// once the health is gone.
class UIEnemyHealthBar : public Engine::Component {
public:
    WorldBar* _slider = nullptr;  // unset: found in the children
    float _timeUntilBarIsHidden = 0.0f;

    void Awake() override;
    void Update() override;
    void SetMaxHealth(int maxHealth);
    void SetHealth(int health);
    [[nodiscard]] bool SliderExists() const { return _slider != nullptr; }
};

}  // namespace Brickvale
