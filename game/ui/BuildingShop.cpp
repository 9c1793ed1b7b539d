/*
 * Runs the building shop: a list of rows filled from the catalogue, a preview of the selected row,
 * and a purchase button that leads to placement. Construction fills the list and hooks the
 * buttons; choosing a tab throws the rows away and fills them again; ChangeItem moves the
 * selection and rewrites the preview and button. The state they share is the row list and
 * _currentBuilding, which is a position in that list and not a building id, so lookups go from
 * position to row to id to catalogue entry. Opening the panel refreshes all this, after an ad when
 * there is an ad manager.
 */
#include "game/ui/BuildingShop.h"

#include <algorithm>
#include <optional>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/state/BuildingPurchase.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShortfall.h"
#include "game/ui/PanelInteraction.h"
#include "game/screens/SceneManagers.h"
#include "game/ui/TabBuilding.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using BUILDING = AppEventTracker::BUILDING;

constexpr char32_t CubeGlyph = 0xf1b2;

void Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void SetText(Engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// A balance as a plain number: "300", "12.5", never "1e+07".
std::string BalanceText(float value) {
    char buffer[64];
    const auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // Should the number not fit the buffer, the fallback still avoids an exponent but writes six
    // decimals, as in "12.500000".
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Tabs 1 to 4 report the kind of building they list; tab 0 reports nothing.
std::optional<Analytics::TYPE_BUILDING> TypeOfTab(int tab) {
    switch (tab) {
        case 1: return Analytics::TYPE_BUILDING::_amusement;
        case 2: return Analytics::TYPE_BUILDING::_city;
        case 3: return Analytics::TYPE_BUILDING::_fame;
        case 4: return Analytics::TYPE_BUILDING::_others;
        default: return std::nullopt;
    }
}

// Without a runtime or a platform service the message is dropped silently.
void Toast(std::string_view message) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (auto* platform = runtime ? runtime->Services().Get<Engine::Platform>() : nullptr) platform->ShowToast(message);
}
}  // namespace

glm::vec4 ShopTabColor(int tab) {
    switch (tab) {
        case 1: return {0.93f, 0.42f, 0.62f, 1.0f};  // amusement: pink
        case 2: return {0.30f, 0.58f, 0.95f, 1.0f};  // city: blue
        case 3: return {0.96f, 0.62f, 0.16f, 1.0f};  // fame: orange
        case 4: return {0.40f, 0.72f, 0.36f, 1.0f};  // others: green
        default: return {0.42f, 0.74f, 0.96f, 1.0f};
    }
}

const BuildingFactory* BuildingShop::Catalogue() const {
    // A catalogue set on the shop wins over the data manager's; with neither, callers get null and
    // have to cope.
    if (_buildingFactory) return _buildingFactory;
    const DataManager* data = AwakeDataManager();
    return data ? &data->Buildings() : nullptr;
}

// The id is used directly as a position in BuildingDatas, so the catalogue must keep its entries
// in id order from 0. With three entries, ids 0 to 2 are found, while -1 and 3 give null.
const BuildingData* BuildingShop::GetBuildingData(int id) const {
    const BuildingFactory* catalogue = Catalogue();
    if (!catalogue || id < 0 || id >= static_cast<int>(catalogue->BuildingDatas.size())) return nullptr;
    return &catalogue->BuildingDatas[static_cast<std::size_t>(id)];
}

Analytics::TYPE_BUILDING BuildingShop::GetTabBuildingInBuildingFactory(int id) const {
    const BuildingData* data = GetBuildingData(id);
    return data ? data->TYPE_BUILDING : Analytics::TYPE_BUILDING::NONE;
}

// Null when the position is outside the list, which includes an empty list while _currentBuilding
// is 0. The getters below rely on that check.
ShopBuildingItem* BuildingShop::CurrentItem() const {
    if (_currentBuilding < 0 || _currentBuilding >= static_cast<int>(_shopBuildingItems.size())) return nullptr;
    return _shopBuildingItems[static_cast<std::size_t>(_currentBuilding)];
}

// The pointer leads into the catalogue itself, so it lasts no longer than the catalogue's entries
// do.
const ModelDefinition* BuildingShop::GetModelDefinition() const {
    const ShopBuildingItem* item = CurrentItem();
    const BuildingData* data = item ? GetBuildingData(item->ID) : nullptr;
    return data ? &data->ModelDefinition : nullptr;
}

int BuildingShop::GetCurrentBuilding() const {
    const ShopBuildingItem* item = CurrentItem();
    return item ? item->ID : -1;
}

std::string BuildingShop::GetNameCurrentBuilding() const {
    const ShopBuildingItem* item = CurrentItem();
    return item ? item->Name : std::string();
}

// With nothing selected the id is -1, which GetBuildingData refuses, so the result is NONE.
Analytics::TYPE_BUILDING BuildingShop::GetCurrentTab() const {
    return GetTabBuildingInBuildingFactory(GetCurrentBuilding());
}

// The glyph and its colour are filled in even when a sprite is found; a null sprite is the signal
// to draw the glyph.
BuildingIcon BuildingShop::IconFor(const BuildingData& data) const {
    BuildingIcon icon;
    icon.Sprite = _iconSource ? _iconSource(data) : nullptr;
    icon.Glyph = CubeGlyph;
    icon.Color = ShopTabColor(data.TagIndex);
    return icon;
}

void BuildingShop::Start() { Construct(); }

void BuildingShop::Construct() {
    if (_constructed) return;
    // Set before the work, so a second call can't add the click listeners or the rows twice.
    // RefreshAfterOpportunity also reads it to know whether a list has been built.
    _constructed = true;
    _shopBuildingItems.clear();
    if (_goBack) _goBack->OnClick.AddListener([this] { GoBack(); });
    FillList(0);
    const DataManager* data = AwakeDataManager();
    for (ShopBuildingItem* item : _shopBuildingItems) {
        const BuildingData* entry = GetBuildingData(item->ID);
        if (data && entry && data->GetLevelPlayer() >= entry->LevelUnlock) item->Unlock();
        item->UpdateCounters();
    }
    for (TabBuilding* tab : _tabBuilding) {
        if (tab) tab->Init(*this);
    }
    _currentBuilding = 0;
    ChangeItem(0);
    if (_purchase) _purchase->OnClick.AddListener([this] { Purchase(); });
    if (_scrollRectItemCollection) _scrollRectItemCollection->SetVerticalNormalizedPosition(1.0f);
    _currentTabBuilding = 0;
    // Lit directly, because SetCurrentTabBuiding(0) returns at once when tab 0 is already current.
    if (!_tabBuilding.empty() && _tabBuilding.front()) Show(_tabBuilding.front()->Highlight, true);
}

// Appends the rows of one tab, or of the whole catalogue for tab 0; it doesn't clear, so ClearList
// must run first on a refill. Does nothing without a catalogue, a content object or a row factory.
void BuildingShop::FillList(int tab) {
    const BuildingFactory* catalogue = Catalogue();
    if (!catalogue || !_content || !_uiItemBuilding) return;
    for (const BuildingData& entry : catalogue->BuildingDatas) {
        if (tab != 0 && entry.TagIndex != tab) continue;
        ShopBuildingItem& item = _uiItemBuilding(*_content);
        item.GetGameObject().SetParent(_content, false);
        // The list's size before the push is the position this row will take. If the tags run 1,
        // 2, 2 for ids 0, 1, 2, tab 2 gives id 1 position 0 and id 2 position 1.
        item.Init(*this, entry, static_cast<int>(_shopBuildingItems.size()), IconFor(entry));
        _shopBuildingItems.push_back(&item);
        item.GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    // Laid out now, so the list scrolls to its top with its real height.
    if (auto* layout = _content->GetComponent<Engine::LayoutGroup>()) layout->Rebuild();
}

void BuildingShop::ClearList() {
    // Dropped first, so no pointer in the list outlives the rows destroyed below.
    _shopBuildingItems.clear();
    if (!_content) return;
    // A copy, because detaching a row changes the content's own child list during the loop.
    std::vector<Engine::GameObject*> children = _content->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Each row is also detached, so the layout rebuild in FillList measures the new rows
        // without the old ones.
        GetScene().Destroy(**it);
        (*it)->SetParent(nullptr, false);
    }
}

// Keeps _currentTabBuilding on the old tab until the end, since the old highlight has to be found
// and switched off before the new one is lit.
void BuildingShop::SetCurrentTabBuiding(int id) {
    if (id == _currentTabBuilding) return;
    ClearList();
    if (const auto type = TypeOfTab(id)) {
        AppEventTracker::PushActionUserInShopBuilding(std::string(), *type, BUILDING::ACTION_TYPE::_action,
                                                      BUILDING::ACTION_NAME::_select_type_building);
    }
    FillList(id);
    if (const DataManager* data = AwakeDataManager()) {
        for (ShopBuildingItem* item : _shopBuildingItems) {
            const BuildingData* entry = GetBuildingData(item->ID);
            if (!entry || data->GetLevelPlayer() < entry->LevelUnlock) continue;
            item->Unlock();
            item->UpdateCounters();
        }
    }
    // Yields null for a tab number outside the list or an unset tab, which Show accepts.
    auto highlightOf = [this](int tab) -> Engine::GameObject* {
        if (tab < 0 || tab >= static_cast<int>(_tabBuilding.size()) || !_tabBuilding[static_cast<std::size_t>(tab)])
            return nullptr;
        return _tabBuilding[static_cast<std::size_t>(tab)]->Highlight;
    };
    Show(highlightOf(_currentTabBuilding), false);
    Show(highlightOf(id), true);
    // The old position belonged to the previous list. Left at 7, say, ChangeItem would deselect
    // row 7 of the new list, a row that was never selected.
    _currentBuilding = 0;
    ChangeItem(0);
    StartScrollToTop();
    _currentTabBuilding = id;
}

void BuildingShop::ShowPreviewOf(const BuildingData& data) {
    const DataManager* player = AwakeDataManager();
    // With no data manager the player's level is unknown, and the building counts as locked.
    const bool locked = !player || player->GetLevelPlayer() < data.LevelUnlock;
    const BuildingIcon icon = IconFor(data);
    if (_previewBuildingIcon) {
        _previewBuildingIcon->SetSprite(icon.Sprite);
        // Zero alpha hides the image when there is no sprite, leaving the glyph below to stand in
        // for it.
        _previewBuildingIcon->Color = !icon.Sprite ? glm::vec4(0.0f) : locked ? LockedTint : glm::vec4(1.0f);
    }
    if (_previewBuildingGlyph) {
        Show(&_previewBuildingGlyph->GetGameObject(), !icon.Sprite);
        _previewBuildingGlyph->SetText(Engine::IconText(icon.Glyph));
        _previewBuildingGlyph->Color = locked ? Greyed(icon.Color) : icon.Color;
    }
    SetText(_previewName, data.Name);
    SetText(_amountBlock, std::to_string(data.ModelDefinition.Bits.size()));
}

// Takes a position in the list, not an id, and ignores one out of range, so calling it with 0 on
// an empty list is harmless.
void BuildingShop::ChangeItem(int index) {
    if (_shopBuildingItems.empty() || index < 0 || index >= static_cast<int>(_shopBuildingItems.size())) return;
    if (ShopBuildingItem* previous = CurrentItem()) previous->Deselect();
    _currentBuilding = index;
    ShopBuildingItem& item = *_shopBuildingItems[static_cast<std::size_t>(index)];
    const BuildingData* entry = GetBuildingData(item.ID);
    const DataManager* data = AwakeDataManager();
    if (entry) {
        const std::vector<Building> counters = data ? data->GetListBuildingUnlocksByCondition(item.ID)
                                                    : std::vector<Building>();
        // The free copies come from the first record returned; no record means none are free.
        const int free = counters.empty() ? 0 : counters.front().AmountFreeRemaining;
        const bool locked = !data || data->GetLevelPlayer() < entry->LevelUnlock;
        ShowPreviewOf(*entry);
        // Locked outranks free, and free outranks the price. At player level 3, a building with
        // LevelUnlock 5 shows its unlock level and the lock, with no coin icon, even if free
        // copies remain.
        if (locked) {
            SetText(_textPurchase, "解锁在等级" + std::to_string(entry->LevelUnlock));
        } else if (free > 0) {
            SetText(_textPurchase, "现在建造");
        } else {
            SetText(_textPurchase, "现在建造\n" + std::to_string(entry->Price));
        }
        // Both icons go off first, so the one left by the previous selection can't stay beside the
        // new one.
        Show(_iconPurchaseGold, false);
        Show(_iconPurchaseGem, false);
        if (free <= 0 && !locked) Show(entry->TypePrice == TypeCoin::Gem ? _iconPurchaseGem : _iconPurchaseGold, true);
        Show(_lockBuyBuilding, locked);
    }
    item.Select();
}

// Checks the selected row and hands over to placement. A locked building or one without a record
// ends silently after the click sound, a shortage goes to ShowShortfall, and the free and
// affordable cases go on.
void BuildingShop::Purchase() {
    PlayClickSound();
    const ShopBuildingItem* item = CurrentItem();
    const DataManager* data = AwakeDataManager();
    if (!item || !data) return;
    switch (CheckBuildingPurchase(*data, item->ID)) {
        case BuildingPurchase::Locked:
        case BuildingPurchase::NoRecord: return;
        case BuildingPurchase::NotEnoughGold: ShowShortfall(TypeCoin::Gold); return;
        case BuildingPurchase::NotEnoughGem: ShowShortfall(TypeCoin::Gem); return;
        case BuildingPurchase::Free:
        case BuildingPurchase::Affordable: break;
    }
    // Nothing is counted or charged yet: the placement pays for the copy when it places it.
    AppEventTracker::PushActionUserInShopBuilding(item->Name, GetTabBuildingInBuildingFactory(item->ID),
                                                  BUILDING::ACTION_TYPE::_action, BUILDING::ACTION_NAME::_confirm_build);
    if (!_enterPlacementPreview) {
        Engine::Log::error("Building shop: no placement preview to hand {} to", item->Name);
        return;
    }
    // Called with no arguments, so the selection must still be the purchased row at this point.
    _enterPlacementPreview();
    Show(_handTouchAnimation, true);
}

// Needs both the popup and the UI manager; lacking either, it falls back to a toast.
void BuildingShop::ShowShortfall(TypeCoin typeCoin) {
    if (_notEnoughCoin && _uiManager) {
        _uiManager->PushUIToStack(_notEnoughCoin->ShortfallScreenId());
        _notEnoughCoin->SetCoinNeed(typeCoin, Analytics::FROM::_building_shop);
        return;
    }
    // No shortfall popup in this scene: the player still learns why nothing happened.
    Toast(typeCoin == TypeCoin::Gem ? "你需要更多钻石" : "你需要更多硬币");
}

void BuildingShop::GoBack() {
    AppEventTracker::PushActionCloseBuildingShop();
    if (_uiManager) _uiManager->PopUIToStack();
    PlayClickSound();
}

// Runs when the panel opens, either directly or from the ad's callback. It may come before
// construction, and then the empty list makes the loop and ChangeItem do nothing.
void BuildingShop::RefreshAfterOpportunity() {
    if (!_shopBuildingItems.empty()) {
        if (ShopBuildingItem* previous = CurrentItem()) previous->Deselect();
        _currentBuilding = 0;
        if (const BuildingData* entry = GetBuildingData(_shopBuildingItems.front()->ID)) ShowPreviewOf(*entry);
    }
    const DataManager* data = AwakeDataManager();
    for (ShopBuildingItem* item : _shopBuildingItems) {
        const BuildingData* entry = GetBuildingData(item->ID);
        // The player's level may have risen since the rows were made, so each is tested again.
        if (data && entry && data->GetLevelPlayer() >= entry->LevelUnlock) item->Unlock();
        item->UpdateCounters();
    }
    ChangeItem(0);
    // Before construction there is no list yet; construction puts it at the top.
    if (_constructed) StartScrollToTop();
}

void BuildingShop::StartScrollToTop() {
    // An earlier glide still under way would otherwise write the scroll position in turn with the
    // new one.
    StopRoutine(_scrollRoutine);
    _scrollRoutine = StartRoutine(ScrollToTop());
}

Engine::Routine BuildingShop::ScrollToTop() {
    if (!_scrollRectItemCollection) co_return;
    const float start = _scrollRectItemCollection->verticalNormalizedPosition();
    float t = 0.0f;
    while (t < 1.0f) {
        // A finger on the list takes over from the glide.
        if (_scrollRectItemCollection->Dragging()) co_return;
        // About 20 steps carry the list from its start to 1, the top: from 0.2, the tenth step has
        // t = 0.5 and gives 0.2 + 0.5 * 0.8 = 0.6. The clamp keeps the last step from
        // overshooting.
        t += 0.05f;
        _scrollRectItemCollection->SetVerticalNormalizedPosition(start + std::clamp(t, 0.0f, 1.0f) * (1.0f - start));
        co_await Engine::Wait(0.005);
    }
}

// Balances are read again every frame, so a change made elsewhere shows without notifying the
// shop. Without a data manager the last texts stay.
void BuildingShop::Update() {
    if (const DataManager* data = AwakeDataManager()) {
        SetText(_goldBalance, BalanceText(data->GetCoin(TypeCoin::Gold)));
        SetText(_gemBalance, BalanceText(data->GetCoin(TypeCoin::Gem)));
    }
}

void BuildingShop::OnChangeEnable() {
    SetPanelInteracting(GetScene(), true);
    if (AdManager* ads = AdManager::Instance()) {
        // The ad manager outlives the scene: the refresh runs only while the shop is still there.
        ads->ShowAdUnit(
            [this, alive = std::weak_ptr<int>(_alive)] {
                // The weak pointer is tested before the captured shop is touched; once OnDestroy
                // has run, the callback does nothing.
                if (!alive.expired()) RefreshAfterOpportunity();
            },
            "Open Building Shop", false);
        ads->ShowBanner();
    } else {
        RefreshAfterOpportunity();
    }
}

// Releases the token that the ad callback watches, which marks this shop as gone.
void BuildingShop::OnDestroy() { _alive.reset(); }

// Undoes what opening did: the banner goes and the panel interaction flag is cleared, so the two
// calls need to stay paired.
void BuildingShop::OnChangeDisable() {
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    SetPanelInteracting(GetScene(), false);
}

}  // namespace Brickvale
