/*
 * Builds a row of block slots and tracks which one is in hand. AddSimpleToolBar creates the
 * widgets and the empty slots; Start then fills the slots from the catalogue, writes the stock
 * counts and paints the frames. Clicks and digit keys both go through Select, which also puts the
 * player into block mode. The chosen index and the active flag are separate, so the highlight can
 * go out while the choice is kept.
 */
#include "game/ui/SimpleToolBar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "game/ui/UIStyle.h"

namespace Brickvale {
namespace {
constexpr float SlotSize = 118.0f;
constexpr float SlotSpacing = 14.0f;
}  // namespace

// The order matters: the counts are read by the item ids that filling assigns.
void SimpleToolBar::Start() {
    FillFromCatalogue();
    RefreshAmounts();
    PaintFrames();
}

// Takes block items in catalogue order until the slots are full. The slot index advances only on a
// match, so skipped items leave no gaps, and slots without a matching item keep ItemId -1.
void SimpleToolBar::FillFromCatalogue() {
    if (!DataManager::HasInstance()) return;
    const ItemFactory& items = DataManager::Instance()->Items();
    std::size_t slot = 0;
    for (const Item& item : items.ItemDatas) {
        if (slot >= Slots.size()) break;
        // An item without a voxel definition is passed over even if it is a block, since
        // CurrentHandItem hands that definition out.
        if (item.TypeItem != TypeItem::Block || item.voxelDefinition.empty()) continue;
        Slots[slot].ItemId = item.ID;
        Slots[slot].voxelDefinition = item.voxelDefinition;
        if (Slots[slot].Name) Slots[slot].Name->SetText(item.Name);
        ++slot;
    }
}

void SimpleToolBar::Update() {
    const Engine::InputDevices* devices = Engine::InputDevices::Current();
    if (!devices) return;
    static constexpr Engine::Key keys[SlotCount] = {Engine::Key::Digit1, Engine::Key::Digit2, Engine::Key::Digit3,
                                                    Engine::Key::Digit4};
    // IsKeyDown reports a held key, so the CurrentSlot test stops Select from running every frame
    // while one digit stays down.
    for (int i = 0; i < SlotCount; ++i)
        if (devices->IsKeyDown(keys[i]) && CurrentSlot != i) Select(i);
}

void SimpleToolBar::Select(int index) {
    if (index < 0 || index >= static_cast<int>(Slots.size())) return;
    CurrentSlot = index;
    // Choosing a slot also brings back a highlight that SetCurrentSlotActive(false) had put out.
    _currentActive = true;
    if (Player) Player->SetCurrentAction(CurrentAction::Block);
    PaintFrames();
}

// Searches the user's item list and returns the first entry with this id; an item that is not
// listed counts as 0.
int SimpleToolBar::AmountOf(int itemId) const {
    if (!DataManager::HasInstance()) return 0;
    for (const ItemData& entry : DataManager::Instance()->UserData.ListItemDatas)
        if (entry.Id == itemId) return entry.Amount;
    return 0;
}

// An empty slot or an index out of range gives a default HandItem. The result does not depend on
// _currentActive, which affects the frames alone.
PlayerToolBar::HandItem SimpleToolBar::CurrentHandItem() const {
    if (CurrentSlot < 0 || CurrentSlot >= static_cast<int>(Slots.size())) return {};
    const Slot& slot = Slots[static_cast<std::size_t>(CurrentSlot)];
    if (slot.ItemId < 0) return {};
    return {true, slot.voxelDefinition, slot.ItemId};
}

void SimpleToolBar::SetCurrentSlotActive(bool active) {
    _currentActive = active;
    PaintFrames();
}

void SimpleToolBar::DeactivateAllSlots() { SetCurrentSlotActive(false); }

void SimpleToolBar::RefreshAmounts() {
    // Empty slots get an empty text rather than a 0, which would read as an item out of stock.
    for (Slot& slot : Slots)
        if (slot.Amount) slot.Amount->SetText(slot.ItemId < 0 ? std::string() : std::to_string(AmountOf(slot.ItemId)));
}

void SimpleToolBar::PaintFrames() {
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        if (!Slots[i].Frame) continue;
        const bool chosen = _currentActive && static_cast<int>(i) == CurrentSlot;
        Slots[i].Frame->Color = chosen ? UIStyle::Colors::Confirm : UIStyle::Colors::Panel;
    }
}

SimpleToolBar& AddSimpleToolBar(Engine::Scene& scene, Engine::GameObject& canvas, PlayerManager* player) {
    // The width is four slots and the three gaps between them: 4 * 118 + 3 * 14 = 514.
    Engine::RectTransform& bar = UIStyle::CreateRect(scene, "ToolBar", canvas,
                                                     {SimpleToolBar::SlotCount * SlotSize + (SimpleToolBar::SlotCount - 1) * SlotSpacing, SlotSize});
    bar.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bar.Pivot = {0.5f, 0.0f};
    bar.AnchoredPosition = {0.0f, 24.0f};
    SimpleToolBar& toolBar = bar.GetGameObject().AddComponent<SimpleToolBar>();
    toolBar.Player = player;
    // Sized before the loop because slot references are taken from the vector below, and a later
    // resize could invalidate them.
    toolBar.Slots.resize(SimpleToolBar::SlotCount);
    for (int i = 0; i < SimpleToolBar::SlotCount; ++i) {
        // Centres the row on the bar: with a step of 118 + 14 = 132, the four slots land at x =
        // -198, -66, 66 and 198.
        const float x = (static_cast<float>(i) - (SimpleToolBar::SlotCount - 1) * 0.5f) * (SlotSize + SlotSpacing);
        const std::string name = "Slot" + std::to_string(i + 1);
        Engine::Button& button =
            UIStyle::CreateButton(scene, name, bar.GetGameObject(), "", {SlotSize, SlotSize}, UIStyle::Colors::Panel, {x, 0.0f});
        // The index is captured by value because the loop variable is gone by the time of a click.
        button.OnClick.AddListener([&toolBar, i] { toolBar.Select(i); });
        SimpleToolBar::Slot& slot = toolBar.Slots[static_cast<std::size_t>(i)];
        if (Engine::GameObject* face = button.GetGameObject().FindChild("Face")) slot.Frame = face->GetComponent<Engine::Image>();
        slot.Name = &UIStyle::CreateLabel(scene, "Name", button.GetGameObject(), "", 22.0f, UIStyle::Colors::TextDark,
                                          {SlotSize - 8.0f, 30.0f}, {0.0f, 24.0f});
        slot.Amount = &UIStyle::CreateLabel(scene, "Amount", button.GetGameObject(), "", 30.0f, UIStyle::Colors::TextDark,
                                            {SlotSize - 8.0f, 36.0f}, {0.0f, -26.0f});
    }
    return toolBar;
}

}  // namespace Brickvale
