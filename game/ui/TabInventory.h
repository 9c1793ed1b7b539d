#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class InventoryManager;

// One tab of the inventory: its button switches the list to the items whose
// Tag is the tab's id.
class TabInventory : public Engine::Component {
public:
    std::string NamePack;
    int _id = 0;
    Engine::Button* _button = nullptr;
    InventoryManager* _inventoryManager = nullptr;

    void Init(InventoryManager& inventoryManager);

private:
    bool _wired = false;
};

}  // namespace Brickvale
