/*
 * Drives one card of the building shop, from its first filling to its locked, unlocked and
 * selected looks. Init copies what the card needs from the catalogue entry and leaves it locked;
 * Unlock lifts that, and UpdateCounters fills in ownership from the player's records. A tap goes
 * to the shop through ChangeItem and does not select the card directly. The unlocked and selected
 * flags are independent, and the background highlight needs both.
 */
#include "game/ui/ShopBuildingItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AppEventTracker.h"
#include "game/state/DataManager.h"
#include "game/ui/BuildingShop.h"
#include "game/screens/SceneManagers.h"

namespace Brickvale {
namespace {
using BUILDING = AppEventTracker::BUILDING;

void Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void SetText(Engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

glm::vec4 Greyed(glm::vec4 color) {
    // Weighs the channels by perceived brightness, then darkens the result by a fifth. Pure red
    // gives 0.3 * 0.8 = 0.24 and white gives 0.8; alpha is kept.
    const float grey = (color.r * 0.3f + color.g * 0.59f + color.b * 0.11f) * 0.8f;
    return {grey, grey, grey, color.a};
}

void ShopBuildingItem::Init(BuildingShop& shop, const BuildingData& data, int index, const BuildingIcon& icon) {
    _buildingShop = &shop;
    ID = data.Id;
    Name = data.Name;
    _idInBuildingShop = index;
    _levelUnlock = data.LevelUnlock;
    _picture = icon;
    SetText(_name, data.Name);

    // Gold takes precedence when an entry has both rewards. With neither, the card shows "+0"
    // beside the gold icon.
    const bool gold = data.GoldReward != 0;
    const bool gem = !gold && data.GemReward != 0;
    SetText(_coinReward, "+" + std::to_string(gold ? data.GoldReward : gem ? data.GemReward : 0));
    Show(_iconGold, !gem);
    Show(_iconGem, gem);
    SetText(_expReward, "+" + std::to_string(data.ExpReward));
    SetText(_level, "等级" + std::to_string(data.LevelUnlock));

    _unlocked = false;
    Show(_lockItem, true);
    Show(_tagNew, false);
    ShowCounter(false);
    Show(_freeCopies, false);
    ShowPicture(true);
    if (_select) {
        _select->ReportName = "ShopBuildingItem" + std::to_string(ID);
        // Each Init adds another listener, so a card is to be initialised once; a second call
        // would make one tap reach the shop twice.
        _select->OnClick.AddListener([this] {
            if (_buildingShop) _buildingShop->ChangeItem(_idInBuildingShop);
            PlayClickSound();
        });
    }
}

void ShopBuildingItem::ShowPicture(bool greyed) {
    if (_icon) {
        _icon->SetSprite(_picture.Sprite);
        // Zero alpha hides the image when there is no sprite, leaving the glyph below to stand in
        // for it.
        _icon->Color = _picture.Sprite ? (greyed ? LockedTint : glm::vec4(1.0f)) : glm::vec4(0.0f);
    }
    if (_iconGlyph) {
        _iconGlyph->GetGameObject().SetActive(!_picture.Sprite);
        _iconGlyph->SetText(Engine::IconText(_picture.Glyph));
        _iconGlyph->Color = greyed ? Greyed(_picture.Color) : _picture.Color;
    }
}

void ShopBuildingItem::ShowCounter(bool visible) {
    if (_amountFreeFrame) Show(_amountFreeFrame, visible);
    else if (_amountFree) Show(&_amountFree->GetGameObject(), visible);
}

void ShopBuildingItem::Unlock() {
    _unlocked = true;
    Show(_lockItem, false);
    ShowCounter(true);
    ShowPicture(false);
    // Select skips the background while the card is locked, so a card unlocked while selected
    // catches up here.
    if (_selected) Show(_highlightBackground, true);
}

void ShopBuildingItem::UpdateCounters() {
    const DataManager* data = AwakeDataManager();
    if (!data) return;
    const std::vector<Building> counters = data->GetListBuildingUnlocksByCondition(ID);
    // With no record for this building the counters and badges stay as they were.
    if (counters.empty()) return;
    const Building& record = counters.front();
    // Reads as built over owned: 2 built out of 5 owned shows "2/5".
    SetText(_amountFree, std::to_string(record.AmountHadBuilding) + "/" + std::to_string(record.AmountBuildingOwn));
    const bool reached = data->GetLevelPlayer() >= _levelUnlock;
    // Marks a building the player has reached the level for but has none of; a level equal to the
    // unlock level counts as reached.
    Show(_tagNew, record.AmountHadBuilding == 0 && reached);
    // Depends on the unlocked flag, so the counters must be updated again after Unlock for the
    // free copies to appear.
    Show(_freeCopies, _unlocked && record.AmountFreeRemaining > 0);
    SetText(_freeCopiesText, "免费×" + std::to_string(record.AmountFreeRemaining));
}

void ShopBuildingItem::Select() {
    _selected = true;
    Show(_highlight, true);
    AppEventTracker::PushActionUserInShopBuilding(_name ? _name->GetText() : Name,
                                                  _buildingShop ? _buildingShop->GetTabBuildingInBuildingFactory(ID)
                                                                : Analytics::TYPE_BUILDING::NONE,
                                                  BUILDING::ACTION_TYPE::_action, BUILDING::ACTION_NAME::_select_building);
    if (_unlocked) Show(_highlightBackground, true);
}

void ShopBuildingItem::Deselect() {
    _selected = false;
    Show(_highlight, false);
    if (_unlocked) Show(_highlightBackground, false);
}

}  // namespace Brickvale
