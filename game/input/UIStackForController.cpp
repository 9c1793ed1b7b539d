/*
 * Ties the touch controls to the play screen's place on the stack: enabling the screen turns the
 * dual-touch input and the on-screen stick on, and disabling it turns them off and stops the
 * screen's routines. Pieces that were not assigned are skipped.
 */
#include "game/input/UIStackForController.h"

#include "engine/core/GameObject.h"
#include "engine/input/OnScreenStick.h"
#include "game/input/DualTouchController.h"
#include "game/screens/SceneManagers.h"
#include "game/state/DataManager.h"

namespace Brickvale {

void UIStackForController::SetStick(bool enabled) {
    if (!_joystick) return;
    if (auto* stick = _joystick->GetComponent<Engine::OnScreenStick>()) stick->SetEnabled(enabled);
}

void UIStackForController::OnChangeEnable() {
    if (_dualTouchController) _dualTouchController->EnableInputController();
    SetStick(true);
    DataManager* data = AwakeDataManager();
    // Without a DataManager, `data && ...` is false and both hints are hidden.
    if (_redPointBuildingShop) _redPointBuildingShop->SetActive(data && data->HasUntriedUnlockedBuilding());
    if (_handSelect) _handSelect->SetActive(data && data->UserData.FirstTimeClickBuildingShop);
}

void UIStackForController::OnChangeDisable() {
    if (_dualTouchController) _dualTouchController->DisableInputController();
    SetStick(false);
    StopAllRoutines();
}

}  // namespace Brickvale
