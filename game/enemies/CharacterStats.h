#pragma once
#include "engine/core/Component.h"

namespace Brickvale {

// What the creatures look for: any object with this component on their
// detection layers is a character they may pursue (the player has one).
class CharacterStats : public Engine::Component {
public:
    int HealthLevel = 10;
    int MaxHealth = 0;
    int CurrentHealth = 0;
    int StaminaLevel = 10;
    int MaxStamina = 0;
    int CurrentStamina = 0;
    bool IsDead = false;
};

}  // namespace Brickvale
