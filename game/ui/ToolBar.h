#pragma once
#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "game/player/PlayerToolBar.h"
#include "game/screens/UIStack.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class InventoryManager;
class PlaceHolder;

// The four block slots of the play screen. The block in the current slot is
// what a tap places. Part of the play screen's layout, never pushed.
class ToolBar : public UIStack, public PlayerToolBar {
public:
    std::vector<Brickvale::PlaceHolder*> PlaceHolder;
    InventoryManager* _inventoryManager = nullptr;
    Engine::Button* _inventoryButton = nullptr;

    void Start() override;
    // The keys 1 to 4 select a slot, as tapping it does.
    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] int CurrentPlaceholder() const { return _currentPlaceholder; }
    void SetCurrentPlaceholder(int id);
    // Puts block type idBlock into slot idPlaceholder, refilling an empty
    // stock with 300 blocks first.
    void SetBlockToToolbar(int idBlock, int idPlaceholder);
    // Refreshes the counts of every slot (after blocks were taken).
    void UpdateAmounts();

    // What the player controller asks of the toolbar.
    HandItem CurrentHandItem() const override;
    void SetCurrentSlotActive(bool active) override;
    void DeactivateAllSlots() override;
    void RefreshAmounts() override { UpdateAmounts(); }

private:
    void ApplyInventoryMode();
    void OpenInventory();
    [[nodiscard]] Brickvale::PlaceHolder* Slot(int id) const;

    int _currentPlaceholder = 0;
    Engine::ListenerId _statusListener = 0;
    bool _constructed = false;
    std::array<bool, 4> _keyWasDown{};
    bool _digitsForModelTools = false;
};

}  // namespace Brickvale
