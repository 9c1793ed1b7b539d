#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/building/BuildingChoice.h"
#include "game/input/BackKeyScreen.h"
#include "game/state/TypeCoin.h"
#include "game/ui/ShopBuildingItem.h"
#include "game/screens/UIStack.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
struct Sprite;
}  // namespace Engine

namespace Brickvale {

class CoinShortfall;
class TabBuilding;
struct BuildingData;
struct BuildingFactory;

// The building shop: the catalogue's buildings as cards by tab (0 all, 1 to 4
// by TagIndex), the selected one's picture, block count and price, and the
// build button that checks level and balance and hands the building to the
// placement preview. The preview charges the price when it places the
// building (see ChargeBuildingPlacement); the shop answers its questions
// about the choice.
class BuildingShop : public UIStack, public BuildingChoice, public BackKeyScreen {
public:
    Engine::Button* _goBack = nullptr;
    const BuildingFactory* _buildingFactory = nullptr;  // the data manager's catalogue when unset
    Engine::GameObject* _content = nullptr;
    // Makes one card (the template) under the given parent.
    std::function<ShopBuildingItem&(Engine::GameObject& parent)> _uiItemBuilding;
    Engine::Button* _purchase = nullptr;
    Engine::Text* _textPurchase = nullptr;
    Engine::GameObject* _iconPurchaseGold = nullptr;
    Engine::GameObject* _iconPurchaseGem = nullptr;
    Engine::ScrollRect* _scrollRectItemCollection = nullptr;
    Engine::Text* _amountBlock = nullptr;
    Engine::Image* _previewBuildingIcon = nullptr;
    Engine::Text* _previewBuildingGlyph = nullptr;  // stands in for a missing icon sprite
    Engine::Text* _previewName = nullptr;
    std::vector<TabBuilding*> _tabBuilding;  // entry k is the tab with id k
    CoinShortfall* _notEnoughCoin = nullptr;
    Engine::GameObject* _lockBuyBuilding = nullptr;
    Engine::GameObject* _handTouchAnimation = nullptr;
    Engine::Text* _goldBalance = nullptr;
    Engine::Text* _gemBalance = nullptr;

    // What the build button calls to enter the placement preview (the
    // player's preview mode); without it a purchase goes no further.
    void SetEnterPlacementPreview(std::function<void()> enter) { _enterPlacementPreview = std::move(enter); }
    // Where building icons come from; a glyph in the tab's colour stands in
    // when it is unset or has no icon for a building.
    void SetIconSource(std::function<const Engine::Sprite*(const BuildingData&)> source) {
        _iconSource = std::move(source);
    }

    void Start() override;
    void Update() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnDestroy() override;
    void CloseByBackKey() override { GoBack(); }

    // BuildingChoice, about the selected card.
    [[nodiscard]] const ModelDefinition* GetModelDefinition() const override;
    [[nodiscard]] int GetCurrentBuilding() const override;
    [[nodiscard]] std::string GetNameCurrentBuilding() const override;
    [[nodiscard]] Analytics::TYPE_BUILDING GetCurrentTab() const override;

    // The catalogue entry of building `id`; null for an unknown id.
    [[nodiscard]] const BuildingData* GetBuildingData(int id) const;
    [[nodiscard]] Analytics::TYPE_BUILDING GetTabBuildingInBuildingFactory(int id) const;
    [[nodiscard]] int CurrentTabBuiding() const { return _currentTabBuilding; }
    // Switches the list to tab `id` unless it is shown already.
    void SetCurrentTabBuiding(int id);

    // Selects card `index` of the current list.
    void ChangeItem(int index);
    // The build button.
    void Purchase();
    // The back button.
    void GoBack();

    [[nodiscard]] int CurrentItemIndex() const { return _currentBuilding; }
    [[nodiscard]] const std::vector<ShopBuildingItem*>& Items() const { return _shopBuildingItems; }
    [[nodiscard]] BuildingIcon IconFor(const BuildingData& data) const;
    [[nodiscard]] bool Constructed() const { return _constructed; }

private:
    [[nodiscard]] const BuildingFactory* Catalogue() const;
    [[nodiscard]] ShopBuildingItem* CurrentItem() const;
    void Construct();
    void FillList(int tab);
    void ClearList();
    void ShowPreviewOf(const BuildingData& data);
    void RefreshAfterOpportunity();
    void ShowShortfall(TypeCoin typeCoin);
    void StartScrollToTop();
    Engine::Routine ScrollToTop();

    int _currentBuilding = 0;
    std::vector<ShopBuildingItem*> _shopBuildingItems;
    int _currentTabBuilding = 0;
    std::function<void()> _enterPlacementPreview;
    std::function<const Engine::Sprite*(const BuildingData&)> _iconSource;
    std::uint64_t _scrollRoutine = 0;
    bool _constructed = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// The colour of shop tab `tab` (0 all, 1 to 4), also the colour of the glyph
// that stands in for a missing building icon.
glm::vec4 ShopTabColor(int tab);

}  // namespace Brickvale
