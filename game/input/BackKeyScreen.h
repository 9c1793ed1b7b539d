#pragma once

namespace Brickvale {

// A screen that the back key (see BackKey) closes while it is on top, the
// way its own close button would. Other screens leave Escape to the settings
// panel.
class BackKeyScreen {
public:
    virtual ~BackKeyScreen() = default;
    virtual void CloseByBackKey() = 0;
};

}  // namespace Brickvale
