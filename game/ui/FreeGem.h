#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class Button;
}

namespace Brickvale {

class UIManager;

// A button inside a popup that gives 5 gems for a rewarded ad.
class FreeGem : public Engine::Component {
public:
    static constexpr int GemsByAd = 5;

    Engine::Button* _freegem = nullptr;
    UIManager* _uiManager = nullptr;

    void Awake() override;
    void Claim();

private:
    // The ad's payout may come after the scene is gone.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace Brickvale
