/*
 * Opens the finish and remove popups for the building under way and passes build requests on to
 * the player manager. Update polls that state to show or hide the two buttons, while the open
 * methods check it again themselves, since a key can call them with the buttons hidden.
 */
#include "game/ui/PlayerConstruction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/SceneManagers.h"
#include "game/ui/FinishBuilding.h"
#include "game/ui/RemoveBuilding.h"

namespace Brickvale {
namespace {
// SetActive is called only on a change, as Update comes through here on each run.
void Show(Engine::Button* button, bool shown) {
    if (button && button->GetGameObject().ActiveSelf() != shown) button->GetGameObject().SetActive(shown);
}
}  // namespace

// Without a player manager the answer is -1.
int PlayerConstruction::CurrentBuilding() const { return _playerManager ? _playerManager->CurrentBuilding : -1; }

void PlayerConstruction::BeginBuilding(int recordIndex) {
    if (_playerManager) _playerManager->BeginBuilding(recordIndex);
}

void PlayerConstruction::BeginRemoveBuilding(int recordIndex) {
    if (_playerManager) _playerManager->BeginRemoveBuilding(recordIndex);
}

bool PlayerConstruction::UnderWay() const { return _playerManager && _playerManager->CurrentBuildingUnderWay(); }

void PlayerConstruction::OpenFinishBuilding() {
    // Only from the world: a key must not stack the popup over another screen.
    if (!UnderWay() || !_uiManager || !_finishBuilding || _uiManager->Stack().size() > 1) return;
    // The popup gets its building before it is pushed, so it already has it when the stack shows
    // it.
    _finishBuilding->SetBuilding(CurrentBuilding());
    _uiManager->PushUIToStack(_finishBuilding->ID());
    PlayClickSound();
}

void PlayerConstruction::OpenRemoveBuilding() {
    // A stack deeper than one means another screen lies over the home screen, so nothing opens.
    if (!UnderWay() || !_uiManager || !_removeBuilding || _uiManager->Stack().size() > 1) return;
    _removeBuilding->SetBuilding(CurrentBuilding());
    _uiManager->PushUIToStack(_removeBuilding->ID());
    PlayClickSound();
}

void PlayerConstruction::Update() {
    const bool shown = UnderWay();
    Show(_finishBuildingButton, shown);
    Show(_removeBuildingButton, shown);
}

}  // namespace Brickvale
