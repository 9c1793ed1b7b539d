#pragma once
#include "engine/core/Component.h"
#include "game/ui/ConstructionActions.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class FinishBuilding;
class PlayerManager;
class RemoveBuilding;
class UIManager;

// The player's construction as the finish and remove popups use it, and the
// two ways to them: the play screen's buttons, shown only while the current
// building is still to be filled, and the keyboard's keys.
class PlayerConstruction : public Engine::Component, public ConstructionActions {
public:
    PlayerManager* _playerManager = nullptr;
    UIManager* _uiManager = nullptr;
    FinishBuilding* _finishBuilding = nullptr;
    RemoveBuilding* _removeBuilding = nullptr;
    Engine::Button* _finishBuildingButton = nullptr;
    Engine::Button* _removeBuildingButton = nullptr;

    [[nodiscard]] int CurrentBuilding() const override;
    void BeginBuilding(int recordIndex) override;
    void BeginRemoveBuilding(int recordIndex) override;

    // What the buttons do, for the keys: nothing unless a building is under way.
    void OpenFinishBuilding();
    void OpenRemoveBuilding();

    void Update() override;

private:
    [[nodiscard]] bool UnderWay() const;
};

}  // namespace Brickvale
