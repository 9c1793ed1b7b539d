/*
 * Runs the play screen's block slots: which one is current, what each holds and how they behave
 * while the inventory is open. Start sets up the slots, subscribes to the inventory's status event
 * and loads the first blocks; later that event drives ApplyInventoryMode. Changes of slot go
 * through SetCurrentPlaceholder, which switches the old slot off before the new one on. Slot
 * entries may be null, so access is checked throughout.
 */
#include "game/ui/ToolBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "game/building/ToolModel.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/services/AppEventTracker.h"
#include "game/state/DataManager.h"
#include "game/ui/InventoryManager.h"
#include "game/ui/ItemUI.h"
#include "game/ui/PlaceHolder.h"

namespace Brickvale {

// Returns null for an id out of range as well as for an empty entry, so callers need just one
// test.
Brickvale::PlaceHolder* ToolBar::Slot(int id) const {
    if (id < 0 || id >= static_cast<int>(PlaceHolder.size())) return nullptr;
    return PlaceHolder[static_cast<std::size_t>(id)];
}

void ToolBar::Start() {
    // A second Start would add the listeners twice and reload the slots.
    if (_constructed) return;
    _constructed = true;
    for (std::size_t k = 0; k < PlaceHolder.size(); ++k) {
        if (PlaceHolder[k]) PlaceHolder[k]->Setup(*this, _inventoryManager, static_cast<int>(k));
    }
    _currentPlaceholder = 0;
    // Where the model tools are (the authoring mode), the digits are theirs.
    _digitsForModelTools = GetScene().FindObjectOfType<ToolModel>(true) != nullptr;
    if (_inventoryManager)
        _statusListener = _inventoryManager->EventOnChangeStatus.AddListener([this] { ApplyInventoryMode(); });
    if (_inventoryButton) _inventoryButton->OnClick.AddListener([this] { OpenInventory(); });
    ApplyInventoryMode();
    // Loads block ids 0 to 3 into slots 0 to 3. This follows Setup, which gives each slot its
    // toolbar, inventory and index.
    for (int k = 0; k < 4; ++k) SetBlockToToolbar(k, k);
    // Activated directly, because SetCurrentPlaceholder(0) would return early: slot 0 is already
    // the current one.
    if (Brickvale::PlaceHolder* first = Slot(0)) first->ActivePlaceholder();
}

void ToolBar::Update() {
    const Engine::InputDevices* devices = Engine::InputDevices::Current();
    if (!devices) return;
    if (_digitsForModelTools) return;
    constexpr Engine::Key keys[] = {Engine::Key::Digit1, Engine::Key::Digit2, Engine::Key::Digit3, Engine::Key::Digit4};
    for (int k = 0; k < 4; ++k) {
        const bool down = devices->IsKeyDown(keys[k]);
        // Acts on the change from up to down, so holding a digit selects once and the next
        // selection needs a release first.
        if (down && !_keyWasDown[static_cast<std::size_t>(k)]) {
            if (Brickvale::PlaceHolder* slot = Slot(k)) slot->Select();
        }
        _keyWasDown[static_cast<std::size_t>(k)] = down;
    }
}

PlayerToolBar::HandItem ToolBar::CurrentHandItem() const {
    const Brickvale::PlaceHolder* slot = Slot(_currentPlaceholder);
    // A missing slot, a slot without an item view and an empty hand all give the default HandItem.
    if (!slot || !slot->ItemUIHand || !slot->ItemUIHand->HasItem()) return {};
    const Item& item = slot->ItemUIHand->Item;
    return {true, item.voxelDefinition, item.ID};
}

void ToolBar::SetCurrentSlotActive(bool active) {
    Brickvale::PlaceHolder* slot = Slot(_currentPlaceholder);
    if (!slot) return;
    if (active) {
        slot->ActivePlaceholder();
    } else {
        slot->DeactivePlaceholder();
    }
}

void ToolBar::DeactivateAllSlots() {
    for (Brickvale::PlaceHolder* slot : PlaceHolder) {
        if (slot) slot->DeactivePlaceholder();
    }
}

void ToolBar::OnDestroy() {
    // The listener captures this toolbar, so it must leave the event before the toolbar is gone.
    // An id of 0 means nothing was subscribed.
    if (_inventoryManager && _statusListener) _inventoryManager->EventOnChangeStatus.RemoveListener(_statusListener);
    _statusListener = 0;
}

void ToolBar::OpenInventory() {
    AppEventTracker::PushActionOpenPopup(AppEventTracker::POPUP::POP_UP_NAME::_inventory,
                                         AppEventTracker::POPUP::ACTION_NAME::_open);
    UIManager* ui = _uiManager;
    if (!ui || !_inventoryManager) return;
    ui->PushUIToStack(_inventoryManager->ID());
}

// Derives the mode from whether the inventory's object is active, so it can run at any time, as
// Start does before any event has come. The inventory button is hidden while the inventory is
// open.
void ToolBar::ApplyInventoryMode() {
    const bool open = _inventoryManager && _inventoryManager->GetGameObject().ActiveSelf();
    if (_inventoryButton) _inventoryButton->GetGameObject().SetActive(!open);
    if (open) {
        if (Brickvale::PlaceHolder* current = Slot(_currentPlaceholder)) current->DeactivePlaceholder();
    }
    for (Brickvale::PlaceHolder* slot : PlaceHolder) {
        if (slot) slot->SetInventoryMode(open);
    }
}

void ToolBar::SetBlockToToolbar(int idBlock, int idPlaceholder) {
    const std::optional<int> amount = StockAmount(idBlock);
    if (!amount) return;
    // The refill comes before the slot is filled: a stock of 0 gets 300 blocks added, while a
    // stock of 1 is left alone. An unknown amount has already ended the call above.
    if (*amount <= 0) {
        if (DataManager* data = AwakeDataManager()) data->AddBlock(idBlock, 300);
    }
    Brickvale::PlaceHolder* slot = Slot(idPlaceholder);
    if (!slot || !slot->ItemUIHand) return;
    ItemUI& hand = *slot->ItemUIHand;
    // A slot that already holds this block is added to; any other content is replaced.
    if (hand.HasItem() && hand.Item.ID == idBlock) {
        hand.AddItem(idBlock);
    } else {
        hand.SetItem(idBlock);
    }
}

void ToolBar::SetCurrentPlaceholder(int id) {
    // Choosing the current slot again changes nothing, not even its active state;
    // SetCurrentSlotActive is the way to switch that.
    if (id == _currentPlaceholder) return;
    if (Brickvale::PlaceHolder* old = Slot(_currentPlaceholder)) old->DeactivePlaceholder();
    _currentPlaceholder = id;
    if (Brickvale::PlaceHolder* slot = Slot(id)) slot->ActivePlaceholder();
}

void ToolBar::UpdateAmounts() {
    for (Brickvale::PlaceHolder* slot : PlaceHolder) {
        if (slot && slot->ItemUIHand) slot->ItemUIHand->UpdateAmount();
    }
}

}  // namespace Brickvale
