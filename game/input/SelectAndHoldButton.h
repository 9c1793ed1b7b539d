#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Brickvale {

class DualTouchController;

// A button that holds a fly flag while pressed: 1 flies up, 2 flies down.
class SelectAndHoldButton : public Engine::Component, public Engine::PointerReceiver {
public:
    Brickvale::DualTouchController* DualTouchController = nullptr;
    int _typeAction = 1;
    Engine::GameObject* _highlight = nullptr;

    unsigned AcceptedPointerEvents() const override { return Engine::kPointerDown | Engine::kPointerUp; }
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

private:
    void Hold(bool held);
};

}  // namespace Brickvale
