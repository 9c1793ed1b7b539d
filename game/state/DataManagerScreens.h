#pragma once

namespace Brickvale {

// The popups and panels the data manager shows. The screens live above the
// records, so the scene hands the data manager an implementation; each call
// answers false when this scene has no such screen.
class DataManagerScreens {
public:
    virtual ~DataManagerScreens() = default;
    // The level-up popup, offering the rewards of the levels after `lastLevel`.
    virtual bool ShowPopupLevel(int lastLevel) = 0;
    // The out-of-blocks popup for one item.
    virtual bool ShowRunOutBlock(int itemId) = 0;
    [[nodiscard]] virtual bool HasRatingPanel() const = 0;
    virtual bool ShowRatingPanel() = 0;
    virtual bool ShowGuidePanel() = 0;
};

}  // namespace Brickvale
