#pragma once
#include "engine/core/Component.h"
#include "game/building/ConstructionPopups.h"

namespace Brickvale {

class CompleteBuilding;
class NotEnoughCoin;
class UIManager;

// The construction's popups on the screen stack: the completion popup for a
// finished building and the shortfall popup when the gold runs short.
class ConstructionPopupScreens : public Engine::Component, public ConstructionPopups {
public:
    UIManager* _uiManager = nullptr;
    CompleteBuilding* _completeBuilding = nullptr;
    NotEnoughCoin* _notEnoughCoin = nullptr;

    void ShowBuildingCompleted(int recordIndex, int catalogueId) override;
    void ShowNotEnoughCoin(TypeCoin typeCoin, Analytics::FROM origin) override;
};

}  // namespace Brickvale
