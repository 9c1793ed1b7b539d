/*
 * Connects a tab's button to the inventory; later Init calls replace the manager, which the single
 * listener reads at click time.
 */
#include "game/ui/TabInventory.h"

#include "engine/ui/Button.h"
#include "game/ui/InventoryManager.h"

namespace Brickvale {

void TabInventory::Init(InventoryManager& inventoryManager) {
    _inventoryManager = &inventoryManager;
    if (!_button || _wired) return;
    _wired = true;
    _button->OnClick.AddListener([this] {
        if (_inventoryManager) _inventoryManager->SetCurrentTabInventory(_id);
    });
}

}  // namespace Brickvale
