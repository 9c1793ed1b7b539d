#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "game/ui/UIStack.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class InventoryManager;
class PlaceHolder;

// The four block slots of the play screen. The block in the current slot is
// what a tap places. Part of the play screen's layout, never pushed.
class ToolBar : public UIStack {
public:
    std::vector<Brickvale::PlaceHolder*> PlaceHolder;
    InventoryManager* _inventoryManager = nullptr;
    Engine::Button* _inventoryButton = nullptr;

    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] int CurrentPlaceholder() const { return _currentPlaceholder; }
    void SetCurrentPlaceholder(int id);
    // Puts block type idBlock into slot idPlaceholder, refilling an empty
    // stock with 300 blocks first.
    void SetBlockToToolbar(int idBlock, int idPlaceholder);
    // Refreshes the counts of every slot (after blocks were taken).
    void UpdateAmounts();

private:
    void ApplyInventoryMode();
    void OpenInventory();
    [[nodiscard]] Brickvale::PlaceHolder* Slot(int id) const;

    int _currentPlaceholder = 0;
    Engine::ListenerId _statusListener = 0;
    bool _constructed = false;
};

}  // namespace Brickvale
