#pragma once
#include "engine/core/Component.h"

namespace Brickvale {

class UIManager;
class UIStack;

// The keyboard's back key (Escape, a phone's back button): closes the screen
// on top when it is a BackKeyScreen, the way its own close button would. A
// press counts once its key comes up, and only if it began while that screen
// was on top, so the key is up again before the world hears keys once more
// and one press never closes two screens. An ad on screen takes the key itself.
class BackKey : public Engine::Component {
public:
    UIManager* _uiManager = nullptr;

    void Update() override;

private:
    const UIStack* _top = nullptr;
    bool _down = false;
    bool _armed = false;
};

}  // namespace Brickvale
