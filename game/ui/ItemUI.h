#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/state/ItemFactory.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Brickvale {

class InventoryManager;
class ToolBar;

// One block button: a row of the inventory list, or the content of a
// toolbar slot. It shows the stock count of its block.
class ItemUI : public Engine::Component {
public:
    Brickvale::InventoryManager* InventoryManager = nullptr;
    Brickvale::Item Item;
    bool IsInToolbar = false;
    Engine::Image* _icon = nullptr;
    Engine::Text* _text = nullptr;
    Engine::Button* _button = nullptr;
    Engine::GameObject* _highlight = nullptr;
    ToolBar* _toolBar = nullptr;

    // An inventory row for catalogue index `index`, showing item `itemId`.
    void SetupInventory(Brickvale::InventoryManager& owner, int index, int itemId);
    // The block button of toolbar slot `slot`; starts empty.
    void SetupToolbar(Brickvale::InventoryManager* owner, ToolBar* toolBar, int slot);

    // Re-reads the stock count of Item.ID (0 without a stock entry).
    void UpdateAmount();
    void SetAmount(int amount);
    // Puts catalogue item `id` into this slot.
    void SetItem(int id);
    // Refreshes the count when the slot holds `id`; otherwise only fills an empty slot.
    void AddItem(int id);
    void ShowHighlight(bool visible);

    [[nodiscard]] int Amount() const { return _amountItem; }
    [[nodiscard]] bool HasItem() const { return _hasItem; }
    [[nodiscard]] int Index() const { return _idItemUIInInventory; }

    void OnDestroy() override;

private:
    void Clicked();
    void ClearSlot();

    int _idItemUIInInventory = -1;
    int _amountItem = 0;
    bool _hasItem = false;
    Engine::ListenerId _click = 0;
    bool _wired = false;
};

// The stock count of item `id`, or none when the stock has no entry for it.
std::optional<int> StockAmount(int id);

}  // namespace Brickvale
