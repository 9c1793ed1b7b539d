#pragma once
#include "engine/core/Component.h"
#include "game/state/DataManagerScreens.h"

namespace Brickvale {

class PopupLevel;
class RunOutBlock;
class UIManager;
class UIStack;

// Shows the data manager's popups and panels on the scene's screen stack.
// Each screen left unset is one this scene does not have.
class DataManagerPopups : public Engine::Component, public DataManagerScreens {
public:
    Brickvale::UIManager* UIManager = nullptr;
    Brickvale::PopupLevel* PopupLevel = nullptr;
    Brickvale::RunOutBlock* RunOutBlock = nullptr;
    UIStack* RatingPanel = nullptr;
    UIStack* GuidePanel = nullptr;

    bool ShowPopupLevel(int lastLevel) override;
    bool ShowRunOutBlock(int itemId) override;
    [[nodiscard]] bool HasRatingPanel() const override { return RatingPanel != nullptr; }
    bool ShowRatingPanel() override { return Push(RatingPanel); }
    bool ShowGuidePanel() override { return Push(GuidePanel); }

private:
    bool Push(const UIStack* screen);
};

}  // namespace Brickvale
