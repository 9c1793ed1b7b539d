/*
 * Fills the inventory with the catalogue's items for the chosen tab and moves blocks between that
 * list and the toolbar. Start builds the first tab once, and SetCurrentTabInventory swaps the rows
 * for another tag. Moving a block takes two steps that meet in CurrentHoldingItemUI: Select marks
 * an item, then DropInto puts it into a slot on the other side. Icons are rendered on request and
 * cached until OnDestroy frees their textures. Opening and closing raise the same status event and
 * switch the panel's interaction state.
 */
#include "game/ui/InventoryManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/BlockIcons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/state/DataManager.h"
#include "game/ui/ItemUI.h"
#include "game/ui/PanelInteraction.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/TabInventory.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;

// How much of its cell the block fills, so a slab's icon is a slab.
float BlockHeight(const std::string& voxel) {
    // Without a world or a known type the block counts as full height, 1. A slab from 0 to 0.5
    // gives 0.5.
    const Voxel::VoxelEnvironment* environment = Voxel::VoxelEnvironment::Instance();
    if (!environment || !environment->HasWorld()) return 1.0f;
    const Voxel::VoxelType* type = environment->World().Types().Find(voxel);
    return type ? type->ShapeTop() - type->ShapeBottom() : 1.0f;
}

void ShowAt(const std::vector<Engine::GameObject*>& objects, int index, bool visible) {
    if (index >= 0 && index < static_cast<int>(objects.size()) && objects[static_cast<std::size_t>(index)])
        objects[static_cast<std::size_t>(index)]->SetActive(visible);
}
}  // namespace

const ItemFactory* InventoryManager::Catalogue() const {
    // A factory set on this component takes precedence over the data manager's catalogue; null
    // means there is neither.
    if (_itemFactory) return _itemFactory;
    const DataManager* data = AwakeDataManager();
    return data ? &data->Items() : nullptr;
}

const Engine::Sprite* InventoryManager::IconOf(int id) {
    auto found = _icons.find(id);
    if (found == _icons.end()) {
        // An empty result is cached as well, so an id that found no item or renderer is not tried
        // again until the cache is cleared.
        std::optional<Engine::Sprite> sprite;
        const ItemFactory* items = Catalogue();
        auto* renderer = Engine::Runtime::Current() ? Engine::Runtime::Current()->Services().Get<Engine::Renderer>()
                                                    : nullptr;
        if (items && renderer && id >= 0 && id < static_cast<int>(items->ItemDatas.size())) {
            const Item& item = items->ItemDatas[static_cast<std::size_t>(id)];
            Engine::Sprite icon;
            icon.Texture = Engine::CreateBlockIcon(*renderer, renderer->BlockAtlas(), item.voxelDefinition, false, 64,
                                                   0xffffff, BlockHeight(item.voxelDefinition));
            icon.PixelSize = glm::vec2(64.0f);
            icon.Name = item.Icon.empty() ? item.Name : item.Icon;
            sprite = icon;
        }
        found = _icons.emplace(id, sprite).first;
    }
    return found->second ? &*found->second : nullptr;
}

void InventoryManager::OnDestroy() {
    auto* renderer = Engine::Runtime::Current() ? Engine::Runtime::Current()->Services().Get<Engine::Renderer>() : nullptr;
    for (auto& [id, icon] : _icons) {
        // The white texture is the engine's own and has to outlive this cache.
        if (renderer && icon && icon->Texture != Engine::kWhiteTexture) renderer->DestroyTexture(icon->Texture);
    }
    _icons.clear();
}

void InventoryManager::Start() {
    // A second run would list the first tab's items twice and, through the doubled listener, pop
    // two screens per tap on a close button.
    if (_constructed) return;
    _constructed = true;
    if (!_runOutBlock) _runOutBlock = GetScene().FindObjectOfType<RunOutBlock>(true);
    _currentListItem.clear();
    _currentTabInventory = 0;
    ShowAt(_highlightTab, 0, true);
    for (TabInventory* tab : _tabs) {
        if (tab) tab->Init(*this);
    }
    FillList(0);
    CurrentHoldingItemUI = nullptr;
    if (_tempItemUI) _tempItemUI->SetActive(false);
    for (Engine::Button* close : {_closeInventory, _otherCloseInventory}) {
        if (close) close->OnClick.AddListener([this] { Close(); });
    }
}

// Only appends, so callers empty the list first. Each row is given both its position in the
// catalogue and the item's own ID, which need not be equal.
void InventoryManager::FillList(int tag) {
    const ItemFactory* items = Catalogue();
    if (!items || !_content || !_itemUIPrefab) return;
    for (std::size_t i = 0; i < items->ItemDatas.size(); ++i) {
        const Item& item = items->ItemDatas[i];
        if (item.Tag != tag) continue;
        ItemUI& button = _itemUIPrefab(*_content);
        button.SetupInventory(*this, static_cast<int>(i), item.ID);
        button.GetGameObject().SetParent(_content, false);
        _currentListItem.push_back(&button);
        button.GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

void InventoryManager::SetCurrentTabInventory(int id) {
    // The tab already shown is left alone, which keeps its rows and selection.
    if (id == _currentTabInventory) return;
    _currentListItem.clear();
    if (_namePack) {
        for (const TabInventory* tab : _tabs) {
            if (tab && tab->_id == id) _namePack->SetText(tab->NamePack);
        }
    }
    if (_content) {
        // A selected row goes with its list.
        std::vector<Engine::GameObject*> children = _content->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (CurrentHoldingItemUI && &CurrentHoldingItemUI->GetGameObject() == *it) CurrentHoldingItemUI = nullptr;
            // Detaching at once leaves _content without old rows when FillList adds the new ones.
            GetScene().Destroy(**it);
            (*it)->SetParent(nullptr, false);
        }
    }
    FillList(id);
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_inventory, POPUP::BUTTON_NAME::_select_pack,
                                     POPUP::ACTION_NAME::_click_button);
    // The old highlight has to go off before _currentTabInventory is overwritten with the new id.
    ShowAt(_highlightTab, _currentTabInventory, false);
    ShowAt(_highlightTab, id, true);
    _currentTabInventory = id;
}

ItemUI* InventoryManager::GetFirstItem() const {
    return _currentListItem.empty() ? nullptr : _currentListItem.front();
}

void InventoryManager::Select(ItemUI& item) {
    if (CurrentHoldingItemUI && CurrentHoldingItemUI != &item) CurrentHoldingItemUI->ShowHighlight(false);
    item.ShowHighlight(true);
    CurrentHoldingItemUI = &item;
}

void InventoryManager::DropInto(ItemUI& slot) {
    ItemUI* selected = CurrentHoldingItemUI;
    // Works in both directions, list to toolbar and toolbar to list, but not between two items on
    // the same side.
    if (!selected || selected->IsInToolbar == slot.IsInToolbar) return;
    const std::optional<int> amount = StockAmount(selected->Item.ID);
    // Without a known amount nothing moves; an amount of zero or less leads to the run-out popup,
    // with the selection kept.
    if (!amount) return;
    if (*amount <= 0) {
        if (_runOutBlock && _uiManager) {
            _runOutBlock->SetBlock(selected->Item.ID);
            _uiManager->PushUIToStack(_runOutBlock->ID());
        }
        return;
    }
    Engine::Tweener& tweens = Engine::Tweener::Get();
    auto* flyingRect = _tempItemUI ? _tempItemUI->GetComponent<Engine::RectTransform>() : nullptr;
    if (_tempItemUI) {
        // Ends a flight still under way, whose tween would otherwise pull the shared icon off its
        // new path or hide it early.
        tweens.Cancel(*_tempItemUI);
        _tempItemUI->SetActive(true);
        if (auto* image = _tempItemUI->GetComponent<Engine::Image>()) {
            image->SetSprite(selected->_icon && selected->_icon->GetSprite() ? &*selected->_icon->GetSprite() : nullptr);
            image->Color = glm::vec4(1.0f);
        }
    }
    selected->ShowHighlight(false);
    if (slot.HasItem() && slot.Item.ID == selected->Item.ID) {
        slot.AddItem(selected->Item.ID);
    } else {
        slot.SetItem(selected->Item.ID);
    }
    auto* from = selected->GetGameObject().GetComponent<Engine::RectTransform>();
    auto* to = slot.GetGameObject().GetComponent<Engine::RectTransform>();
    if (flyingRect && from && to) {
        // The icon starts over the selected item and reaches the slot in 0.2 seconds; the slot
        // itself has already changed.
        flyingRect->SetCanvasPosition(from->CanvasPosition());
        Engine::GameObject* flying = _tempItemUI;
        tweens.Move(*flying, glm::vec3(to->CanvasPosition(), 0.0f), 0.2f).SetOnComplete([flying] {
            flying->SetActive(false);
        });
    }
    // Each completed drop uses up the selection, so the next one needs a new Select.
    CurrentHoldingItemUI = nullptr;
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_inventory, POPUP::BUTTON_NAME::_select_block_id,
                                     POPUP::ACTION_NAME::_click_button);
}

void InventoryManager::Close() {
    if (_uiManager) _uiManager->PopUIToStack();
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_inventory, POPUP::BUTTON_NAME::_exit,
                                     POPUP::ACTION_NAME::_click_button);
}

void InventoryManager::RefreshCounts() {
    for (ItemUI* item : _currentListItem) {
        if (item) item->UpdateAmount();
    }
}

void InventoryManager::SetInteracting(bool interacting) {
    SetPanelInteracting(GetScene(), interacting);
}

void InventoryManager::CloseByBackKey() {
    PlayClickSound();
    Close();
}

void InventoryManager::OnChangeEnable() {
    // Handed to the ad service as a callback when there is one and run at once otherwise. Counts
    // are refreshed before the event, so listeners find the rows up to date.
    auto opened = [this] {
        RefreshCounts();
        EventOnChangeStatus.Invoke();
        SetInteracting(true);
    };
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit(opened, "Open Inventory", false);
    } else {
        opened();
    }
}

void InventoryManager::OnChangeDisable() {
    // The event carries no argument, so a listener has to find out for itself whether the panel
    // opened or closed.
    EventOnChangeStatus.Invoke();
    SetInteracting(false);
}

}  // namespace Brickvale
