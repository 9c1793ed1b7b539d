#pragma once
#include "game/screens/UIStack.h"

namespace Brickvale {

// The coin shop: tab 1 gold packs, tab 2 gem packs.
class CoinShop : public UIStack {
public:
    void ActiveTargetTab(int tab) { _currentTab = tab; }
    [[nodiscard]] int CurrentTab() const { return _currentTab; }

private:
    int _currentTab = 1;
};

}  // namespace Brickvale
