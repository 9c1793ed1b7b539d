#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class InputControllerBase;

// With the keyboard, the tutorial's hit button also answers the mode key (Q):
// a press while the button shows presses the button on the next frame. The
// scheme's own Q handler does nothing from Block, so nothing else moves.
class TutorialHitKey : public Engine::Component {
public:
    InputControllerBase* Input = nullptr;
    Engine::Button* Button = nullptr;

    void Update() override;
    void OnDestroy() override;

private:
    // The key's listener outlives neither this component nor the controller:
    // it checks this flag first, so neither has to go before the other.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _subscribed = false;
    bool _pressed = false;
};

}  // namespace Brickvale
