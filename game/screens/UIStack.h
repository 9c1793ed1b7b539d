#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/services/analytics/Records.h"

namespace Brickvale {

class UIManager;

// The base of every screen: shown and hidden by the screen stack of UIManager.
class UIStack : public Engine::Component {
public:
    // Shown and hidden together with this screen (HUD parts over a popup).
    std::vector<UIStack*> RelatedUI;
    Analytics::FROM TrackingFromUIStack = Analytics::FROM::NONE;
    Analytics::POP_UP_NAME PopupNameUIStack = Analytics::POP_UP_NAME::NONE;

    virtual void Init(UIManager* uiManager, int id) {
        _uiManager = uiManager;
        _id = id;
    }
    // Right after the screen became the visible top.
    virtual void OnChangeEnable() {}
    // When the screen stops being the visible top.
    virtual void OnChangeDisable() {}

    [[nodiscard]] int ID() const { return _id; }

protected:
    UIManager* _uiManager = nullptr;
    int _id = -1;
};

}  // namespace Brickvale
