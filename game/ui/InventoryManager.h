#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "game/screens/UIStack.h"
#include "game/input/BackKeyScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Brickvale {

class ItemUI;
class RunOutBlock;
class TabInventory;
struct ItemFactory;

// The inventory popup: every block of the item catalogue by tab, with its
// stock count. Select a block, then tap a toolbar slot to put it there.
class InventoryManager : public UIStack, public BackKeyScreen {
public:
    ItemUI* CurrentHoldingItemUI = nullptr;
    // Fired when the inventory has opened and when it closes.
    Engine::Event<> EventOnChangeStatus;

    // Makes one list button (the template) under the given parent.
    std::function<ItemUI&(Engine::GameObject& parent)> _itemUIPrefab;
    const ItemFactory* _itemFactory = nullptr;  // the data manager's catalogue when unset
    std::vector<Engine::GameObject*> _highlightTab;
    std::vector<TabInventory*> _tabs;
    Engine::GameObject* _content = nullptr;
    Engine::GameObject* _tempItemUI = nullptr;
    Engine::Button* _closeInventory = nullptr;
    Engine::Button* _otherCloseInventory = nullptr;
    RunOutBlock* _runOutBlock = nullptr;
    Engine::Text* _namePack = nullptr;

    void Start() override;
    // Escape closes it like its close buttons.
    void CloseByBackKey() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnDestroy() override;

    [[nodiscard]] int CurrentTabInventory() const { return _currentTabInventory; }
    void SetCurrentTabInventory(int id);
    [[nodiscard]] ItemUI* GetFirstItem() const;
    [[nodiscard]] const std::vector<ItemUI*>& CurrentList() const { return _currentListItem; }

    void Select(ItemUI& item);
    // A toolbar slot's button was tapped while the inventory is open.
    void DropInto(ItemUI& slot);
    void Close();

    // The icon of catalogue item `id`, drawn once from its block's faces.
    const Engine::Sprite* IconOf(int id);

private:
    [[nodiscard]] const ItemFactory* Catalogue() const;
    void FillList(int tag);
    void RefreshCounts();
    void SetInteracting(bool interacting);

    int _currentTabInventory = 0;
    std::vector<ItemUI*> _currentListItem;
    std::map<int, std::optional<Engine::Sprite>> _icons;
    bool _constructed = false;
};

}  // namespace Brickvale
