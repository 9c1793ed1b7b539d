#pragma once
#include <functional>

#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace Engine

namespace Brickvale {

class NotEnoughCoin;
class ToolBar;
struct ItemFactory;

// A block type's stock is empty: refill it for the item's price or for a rewarded ad.
class RunOutBlock : public PopupScreen {
public:
    Engine::Button* _buyNow = nullptr;
    Engine::Button* _refill = nullptr;
    Engine::Button* _exit = nullptr;
    Engine::Button* _otherExit = nullptr;
    NotEnoughCoin* _notEnoughCoin = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _name = nullptr;
    Engine::Text* _price = nullptr;
    Engine::Text* _amount = nullptr;
    Engine::Text* _priceIcon = nullptr;
    const ItemFactory* _itemFactory = nullptr;  // the data manager's catalogue when unset
    ToolBar* _toolBar = nullptr;                 // shows the refilled count
    // The item's icon, drawn by whoever owns block icons (the inventory).
    std::function<const Engine::Sprite*(int id)> _iconOf;

    // Stores the item and shows its icon and refill.
    void SetBlock(int id);
    [[nodiscard]] int CurrentBlock() const { return _currentBlock; }

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { Exit(); }

    void BuyNow();
    void RefillByAd();
    void Exit();

private:
    [[nodiscard]] const ItemFactory* Catalogue() const;
    void Refill(int block);

    int _currentBlock = -1;
};

}  // namespace Brickvale
