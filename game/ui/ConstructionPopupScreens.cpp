/*
 * Puts the construction's popups on the screen stack, or logs a warning and shows nothing when the
 * manager or the popup is unassigned.
 */
#include "game/ui/ConstructionPopupScreens.h"

#include "engine/core/Log.h"
#include "game/screens/UIManager.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/NotEnoughCoin.h"

namespace Brickvale {

void ConstructionPopupScreens::ShowBuildingCompleted(int recordIndex, int catalogueId) {
    if (!_uiManager || !_completeBuilding) {
        Engine::Log::warn("No building-completed popup to show building {}", recordIndex);
        return;
    }
    // Init goes before the push, since the popup reads both indices when it is enabled.
    _completeBuilding->Init(recordIndex, catalogueId);
    _uiManager->PushUIToStack(_completeBuilding->ID());
}

void ConstructionPopupScreens::ShowNotEnoughCoin(TypeCoin typeCoin, Analytics::FROM origin) {
    if (!_uiManager || !_notEnoughCoin) {
        Engine::Log::warn("No shortfall popup to show");
        return;
    }
    _uiManager->PushUIToStack(_notEnoughCoin->ID());
    _notEnoughCoin->SetCoinNeed(typeCoin, origin);
}

}  // namespace Brickvale
