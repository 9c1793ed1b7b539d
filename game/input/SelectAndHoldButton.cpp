/*
 * Sets a fly flag and a highlight for as long as the button is pressed, fed by pointer events or
 * by the pressed state of a Selectable on the same object.
 */
#include "game/input/SelectAndHoldButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/input/DualTouchController.h"

namespace Brickvale {

void SelectAndHoldButton::OnPointerDown(const Engine::PointerEventData&) {
    Hold(true);
}

void SelectAndHoldButton::OnPointerUp(const Engine::PointerEventData&) {
    Hold(false);
}

void SelectAndHoldButton::Update() {
    const auto* button = GetGameObject().GetComponent<Engine::Selectable>();
    if (!button) return;
    const bool pressed = button->IsPressed();
    // Acts only on a change, so flag and highlight are not rewritten every frame.
    if (pressed != _held) Hold(pressed);
}

void SelectAndHoldButton::OnDisable() {
    // A button disabled while pressed must let go here, or its fly flag would stay set.
    if (_held) Hold(false);
}

void SelectAndHoldButton::Hold(bool held) {
    _held = held;
    if (DualTouchController) {
        if (_typeAction == 1) DualTouchController->FlyUpward = held;
        if (_typeAction == 2) DualTouchController->FlyDown = held;
    }
    if (_highlight) _highlight->SetActive(held);
}

}  // namespace Brickvale
