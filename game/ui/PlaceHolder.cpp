/*
 * Runs one toolbar slot, which has two overlapping buttons: one selects the slot during play, the
 * other belongs to the block it holds. SetInventoryMode decides which of them responds. Setup must
 * come first, since Select does nothing without the toolbar it stores.
 */
#include "game/ui/PlaceHolder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/input/InputControllerBase.h"
#include "game/services/SoundManager.h"
#include "game/ui/ItemUI.h"
#include "game/ui/ToolBar.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {

void PlaceHolder::Setup(ToolBar& toolBar, InventoryManager* inventory, int id) {
    _toolBar = &toolBar;
    ID = id;
    if (ItemUIHand && !ItemUIHand->HasItem()) DeactivePlaceholder();
    if (ItemUIHand) ItemUIHand->SetupToolbar(inventory, &toolBar, id);
    // Setup may run again on the same slot; without _wired each run would add a listener and one
    // tap would select several times.
    if (_buttonSelect && !_wired) {
        _buttonSelect->OnClick.AddListener([this] { Select(); });
        _wired = true;
    }
}

void PlaceHolder::ActivePlaceholder() {
    if (!ItemUIHand || !ItemUIHand->HasItem()) return;
    if (_highlightPlaceholder) _highlightPlaceholder->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(0);
}

void PlaceHolder::DeactivePlaceholder() {
    if (_highlightPlaceholder) _highlightPlaceholder->SetActive(false);
}

bool PlaceHolder::IsHighlighted() const {
    return _highlightPlaceholder && _highlightPlaceholder->ActiveSelf();
}

void PlaceHolder::SetInventoryMode(bool inInventory) {
    _isInInventory = inInventory;
    // Exactly one of the two buttons is enabled, so a tap never both selects the slot and acts on
    // its block.
    if (_buttonSelect) _buttonSelect->SetEnabled(!inInventory);
    if (ItemUIHand && ItemUIHand->_button) ItemUIHand->_button->SetEnabled(inInventory);
}

void PlaceHolder::Select() {
    if (_isInInventory || !_toolBar) return;
    _toolBar->SetCurrentPlaceholder(ID);
    if (Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance()) {
        if (auto* player = dynamic_cast<InputPlayer*>(env->characterController))
            player->SetCurrentAction(CurrentAction::Block);
        if (auto* input = dynamic_cast<InputControllerBase*>(env->input)) input->DeactiveProgressBuilding();
    }
    // An empty slot can become the current one, but it does not keep its frame.
    if (!ItemUIHand || !ItemUIHand->HasItem()) DeactivePlaceholder();
}

}  // namespace Brickvale
