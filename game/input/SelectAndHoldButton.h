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
    // A button on the same object takes the pointer first; its pressed
    // state then drives the flag.
    void Update() override;
    void OnDisable() override;

private:
    void Hold(bool held);
    bool _held = false;
};

}  // namespace Brickvale
