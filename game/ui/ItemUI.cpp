/*
 * Runs one block button in either of two roles, inventory row or toolbar slot, and keeps its icon,
 * count and highlight in step with the stock. A setup call picks the role and hooks the tap, which
 * then goes to the inventory's Select for a row or to DropInto for a slot. Filling and refreshing
 * both end in SetAmount, where a count of zero empties a toolbar slot but leaves a row in place
 * showing 0.
 */
#include "game/ui/ItemUI.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/screens/SceneManagers.h"
#include "game/state/DataManager.h"
#include "game/ui/InventoryManager.h"

namespace Brickvale {

// A missing data manager and a missing stock entry both give nullopt, which the callers here turn
// into 0. With several matching entries the first one counts.
std::optional<int> StockAmount(int id) {
    DataManager* data = AwakeDataManager();
    if (!data) return std::nullopt;
    const std::vector<ItemData> entries = data->GetListItemDatasByCondition(id);
    if (entries.empty()) return std::nullopt;
    return entries.front().Amount;
}

void ItemUI::SetupInventory(Brickvale::InventoryManager& owner, int index, int itemId) {
    InventoryManager = &owner;
    IsInToolbar = false;
    _idItemUIInInventory = index;
    // IsInToolbar must already be false here, since a zero count on a toolbar slot runs ClearSlot.
    SetAmount(StockAmount(itemId).value_or(0));
    // _wired lets setup run again without a second listener, which would handle one tap twice.
    if (_button && !_wired) {
        _click = _button->OnClick.AddListener([this] { Clicked(); });
        _wired = true;
    }
    ShowHighlight(false);
    Item.ID = itemId;
    if (const Engine::Sprite* icon = owner.IconOf(itemId); icon && _icon) _icon->SetSprite(icon);
}

void ItemUI::SetupToolbar(Brickvale::InventoryManager* owner, ToolBar* toolBar, int slot) {
    InventoryManager = owner;
    _toolBar = toolBar;
    IsInToolbar = true;
    _idItemUIInInventory = slot;
    if (_icon) {
        _icon->SetSprite(nullptr);
        _icon->SetEnabled(false);
    }
    if (_text) _text->GetGameObject().SetActive(false);
    // With IsInToolbar set, this zero goes through ClearSlot and leaves the slot empty and
    // transparent.
    SetAmount(0);
    Item.ID = -1;
    if (_button && !_wired) {
        _click = _button->OnClick.AddListener([this] { Clicked(); });
        _wired = true;
    }
}

void ItemUI::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (_button && _wired) _button->OnClick.RemoveListener(_click);
    _wired = false;
}

void ItemUI::Clicked() {
    if (!InventoryManager) return;
    if (IsInToolbar) {
        InventoryManager->DropInto(*this);
    } else {
        InventoryManager->Select(*this);
    }
}

void ItemUI::UpdateAmount() {
    SetAmount(StockAmount(Item.ID).value_or(0));
}

void ItemUI::SetAmount(int amount) {
    if (amount != 0) {
        if (_text) _text->SetText(std::to_string(amount));
        _amountItem = amount;
        return;
    }
    if (IsInToolbar) {
        if (_text) _text->GetGameObject().SetActive(false);
        ClearSlot();
    } else if (_text) {
        _text->SetText("0");
    }
    _amountItem = 0;
    ShowHighlight(false);
}

void ItemUI::ClearSlot() {
    if (_icon) {
        // A tween still running could go on animating the icon after the slot is emptied.
        if (Engine::Tweener* tweens = Engine::Tweener::Find()) tweens->Cancel(_icon->GetGameObject());
        _icon->Color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        _icon->SetSprite(nullptr);
    }
    _hasItem = false;
    ShowHighlight(false);
    Item.TypeItem = TypeItem::None;
    Item.ID = -1;
}

void ItemUI::SetItem(int id) {
    // Emptying the slot hid the count, so it has to be switched on again.
    if (_text) _text->GetGameObject().SetActive(true);
    const Engine::Sprite* icon = InventoryManager ? InventoryManager->IconOf(id) : nullptr;
    if (icon && _icon) _icon->SetSprite(icon);
    _hasItem = true;
    if (const DataManager* data = AwakeDataManager();
        data && id >= 0 && id < static_cast<int>(data->Items().ItemDatas.size())) {
        Item = data->Items().ItemDatas[static_cast<std::size_t>(id)];
    }
    const int amount = StockAmount(Item.ID).value_or(0);
    if (_icon) {
        if (amount > 0) _icon->SetEnabled(true);
        _icon->Color = glm::vec4(1.0f);
    }
    // Comes last because a toolbar slot with zero stock is emptied again here, putting _hasItem
    // back to false.
    SetAmount(amount);
}

void ItemUI::AddItem(int id) {
    if (_hasItem && id == Item.ID) {
        SetAmount(StockAmount(id).value_or(0));
    } else if (!_hasItem) {
        SetItem(id);
    }
}

void ItemUI::ShowHighlight(bool visible) {
    if (_highlight) _highlight->SetActive(visible);
}

}  // namespace Brickvale
