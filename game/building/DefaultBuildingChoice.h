#pragma once
#include "engine/core/Component.h"
#include "game/building/SelectedBuilding.h"

namespace Brickvale {

// Chooses the smallest building the player has unlocked once the scene's
// records are loaded, for a world without a building shop.
class DefaultBuildingChoice : public Engine::Component {
public:
    SelectedBuilding Choice;
    void Start() override;
};

}  // namespace Brickvale
