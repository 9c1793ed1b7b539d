#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace Engine

namespace Brickvale {

class BuildingShop;
struct BuildingData;

// The picture of a building: its icon sprite, or a glyph of the icon font in
// a colour when it has none.
struct BuildingIcon {
    const Engine::Sprite* Sprite = nullptr;
    char32_t Glyph = 0;
    glm::vec4 Color{1.0f};
};

// How a building the player cannot build yet shows: a sprite tinted, a glyph in grey.
inline constexpr glm::vec4 LockedTint{0.55f, 0.55f, 0.55f, 1.0f};
glm::vec4 Greyed(glm::vec4 color);

// One card of the building shop: icon, name, rewards, unlock level and the
// ownership counters of one catalogue building.
class ShopBuildingItem : public Engine::Component {
public:
    int ID = -1;  // catalogue id
    std::string Name;

    Engine::GameObject* _highlight = nullptr;
    Engine::GameObject* _highlightBackground = nullptr;
    Engine::Button* _select = nullptr;
    Engine::Text* _name = nullptr;
    Engine::GameObject* _lockItem = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _iconGlyph = nullptr;  // stands in for a missing icon sprite
    Engine::Text* _amountFree = nullptr;  // the counter label: had "/" owned
    Engine::GameObject* _amountFreeFrame = nullptr;  // shown and hidden with the label when set
    Engine::GameObject* _freeCopies = nullptr;
    Engine::Text* _freeCopiesText = nullptr;
    Engine::Text* _coinReward = nullptr;
    Engine::Text* _expReward = nullptr;
    Engine::GameObject* _iconGold = nullptr;
    Engine::GameObject* _iconGem = nullptr;
    Engine::Text* _level = nullptr;
    Engine::GameObject* _tagNew = nullptr;

    // Fills the card for catalogue entry `data`, shown at `index` of the shop's list. Starts locked.
    void Init(BuildingShop& shop, const BuildingData& data, int index, const BuildingIcon& icon);
    void Unlock();
    // Re-reads the player's ownership counters of the building.
    void UpdateCounters();
    void Select();
    void Deselect();

    [[nodiscard]] bool IsUnlocked() const { return _unlocked; }
    [[nodiscard]] bool IsSelected() const { return _selected; }
    [[nodiscard]] int IndexInShop() const { return _idInBuildingShop; }

private:
    void ShowPicture(bool greyed);
    void ShowCounter(bool visible);

    int _idInBuildingShop = -1;
    BuildingShop* _buildingShop = nullptr;
    int _levelUnlock = 0;
    BuildingIcon _picture;
    bool _unlocked = false;
    bool _selected = false;
};

}  // namespace Brickvale
