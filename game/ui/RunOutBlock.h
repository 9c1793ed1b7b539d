#pragma once
#include "game/screens/UIStack.h"

namespace Brickvale {

// The out-of-blocks popup for one item.
class RunOutBlock : public UIStack {
public:
    void SetBlock(int id) { _currentBlock = id; }
    [[nodiscard]] int CurrentBlock() const { return _currentBlock; }

private:
    int _currentBlock = -1;
};

}  // namespace Brickvale
