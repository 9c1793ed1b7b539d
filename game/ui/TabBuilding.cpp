/*
 * Connects a tab's button to the building shop; a repeated Init replaces the shop but adds no
 * second listener, so one click switches once.
 */
#include "game/ui/TabBuilding.h"

#include "engine/ui/Button.h"
#include "game/ui/BuildingShop.h"
#include "game/screens/SceneManagers.h"

namespace Brickvale {

void TabBuilding::Init(BuildingShop& buildingShop) {
    _buildingShop = &buildingShop;
    if (!_button || _wired) return;
    _wired = true;
    _button->OnClick.AddListener([this] {
        if (_buildingShop) _buildingShop->SetCurrentTabBuiding(_id);
        PlayClickSound();
    });
}

}  // namespace Brickvale
