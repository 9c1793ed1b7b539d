#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace Brickvale {

class InventoryManager;
class ItemUI;
class ToolBar;

// One toolbar slot: its select button, its frame and the block button
// (ItemUIHand) that takes a dropped block while the inventory is open.
class PlaceHolder : public Engine::Component {
public:
    ItemUI* ItemUIHand = nullptr;
    int ID = 0;
    Engine::Button* _buttonSelect = nullptr;
    Engine::GameObject* _highlightPlaceholder = nullptr;
    Engine::Image* _itemIcon = nullptr;

    void Setup(ToolBar& toolBar, InventoryManager* inventory, int id);
    // Shows the frame and clicks, but only when the slot holds a block.
    void ActivePlaceholder();
    void DeactivePlaceholder();
    void SetInventoryMode(bool inInventory);
    [[nodiscard]] bool IsInInventory() const { return _isInInventory; }
    [[nodiscard]] bool IsHighlighted() const;
    // What the select button does: make the slot current and place blocks with it.
    void Select();

private:

    ToolBar* _toolBar = nullptr;
    bool _isInInventory = false;
    bool _wired = false;
};

}  // namespace Brickvale
