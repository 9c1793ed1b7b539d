#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/InputEvent.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class RectTransform;

// A stick drawn on the screen: dragging its knob (this object's rectangle)
// moves a gamepad stick, so actions bound to "<Gamepad>/leftStick" hear it
// like a real one. The knob stays within MovementRange canvas units of its
// rest position and springs back when the pointer lifts.
class OnScreenStick : public Component, public PointerReceiver {
public:
    float MovementRange = 50.0f;
    GamepadStick Stick = GamepadStick::Left;

    void OnEnable() override;
    void OnDisable() override;

    unsigned AcceptedPointerEvents() const override {
        return kPointerDown | kPointerUp | kBeginDrag | kDrag | kEndDrag;
    }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    glm::vec2 Value() const { return _value; }

private:
    void MoveKnob(glm::vec2 windowPoint);
    void Release();
    void Send(glm::vec2 value);

    RectTransform* _rect = nullptr;
    glm::vec2 _rest{0.0f};
    glm::vec2 _pressCanvas{0.0f};
    glm::vec2 _value{0.0f};
    bool _held = false;
};

}  // namespace Engine
