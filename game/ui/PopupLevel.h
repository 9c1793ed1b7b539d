#pragma once
#include "game/screens/UIStack.h"

namespace Brickvale {

// The level-up popup. It offers the rewards of the levels after the one the
// player was last told about.
class PopupLevel : public UIStack {
public:
    void SetLastLevel(int level) { _lastLevel = level; }
    [[nodiscard]] int LastLevel() const { return _lastLevel; }

private:
    int _lastLevel = 1;
};

}  // namespace Brickvale
