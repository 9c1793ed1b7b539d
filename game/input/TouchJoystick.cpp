/*
 * Turns one finger's drag into a movement vector no longer than 1 and passes it to the touch
 * controller every frame. The first finger to land in the corner region claims the stick and
 * places it under itself. Its moves are measured from that point until it lifts, which puts the
 * stick back and zeroes the vector. Other fingers are ignored meanwhile.
 */
#include "game/input/TouchJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/DualTouchController.h"

namespace Brickvale {

void TouchJoystick::OnEnable() {
    Subscribe();
    // The resting place to which HandleFingerUp returns the stick.
    if (_joystick.RectTransform) _originalPosition = glm::vec3(_joystick.RectTransform->CanvasPosition(), 0.0f);
}

void TouchJoystick::Subscribe() {
    Engine::InputDevices* devices = Engine::InputDevices::Current();
    if (devices && !_subscribed) {
        // Paired with DisableFingerEvents in OnDisable; _subscribed keeps the two calls balanced
        // when Subscribe is tried again from Update.
        devices->EnableFingerEvents();
        _down = devices->FingerDown.AddListener([this](const Engine::Finger& f) { HandleFingerDown(f); });
        _move = devices->FingerMove.AddListener([this](const Engine::Finger& f) { HandleFingerMove(f); });
        _up = devices->FingerUp.AddListener([this](const Engine::Finger& f) { HandleFingerUp(f); });
        _subscribed = true;
    }
}

void TouchJoystick::OnDisable() {
    Engine::InputDevices* devices = Engine::InputDevices::Current();
    if (devices && _subscribed) {
        devices->FingerDown.RemoveListener(_down);
        devices->FingerMove.RemoveListener(_move);
        devices->FingerUp.RemoveListener(_up);
        devices->DisableFingerEvents();
    }
    _subscribed = false;
}

glm::vec3 TouchJoystick::ScreenToWorld(glm::vec2 screenPoint) const {
    // A UI object's world position is its position on the canvas.
    return glm::vec3(_canvas ? _canvas->ScreenToCanvas(screenPoint) : screenPoint, 0.0f);
}

void TouchJoystick::HandleFingerDown(const Engine::Finger& finger) {
    if (_movementFinger) return;
    const auto& screen = GetRuntime().Screen();
    const glm::vec2 p = finger.ScreenPosition;
    // On a 1750 by 1000 screen the finger must land at x up to 500 and y up to 400. Only the
    // landing point is tested, so the drag may leave this region.
    if (p.x > static_cast<float>(screen.Width) / 3.5f || p.y > static_cast<float>(screen.Height) / 2.5f) return;
    // Claimed even without a stick to show; moves are then ignored and the amount stays zero.
    _movementFinger = finger.TouchId;
    _movementAmount = glm::vec2(0.0f);
    if (!_joystick.RectTransform) return;
    _joystick.RectTransform->GetGameObject().SetActive(true);
    _joystick.RectTransform->SetSize(_joystickSize);
    _joystick.RectTransform->SetCanvasPosition(glm::vec2(ScreenToWorld(p)));
}

void TouchJoystick::HandleFingerMove(const Engine::Finger& finger) {
    if (!_movementFinger || *_movementFinger != finger.TouchId || !_joystick.RectTransform) return;
    const glm::vec2 p(ScreenToWorld(finger.ScreenPosition));
    // Measured in canvas units, like the stick's size, so the screen's scale does not alter the
    // reach.
    glm::vec2 offset = p - _joystick.RectTransform->CanvasPosition();
    const float radius = _joystickSize.x / 2.0f;
    const float length = glm::length(offset);
    if (length <= 1e-5f) {
        offset = glm::vec2(0.0f);
    } else if (length > radius) {
        // Keeps the direction but stops the knob at the rim: with radius 100, an offset of (300,
        // 0) becomes (100, 0) and the amount (1, 0).
        offset *= radius / length;
    }
    if (_joystick.Knob) _joystick.Knob->AnchoredPosition = offset;
    // A stick of zero size yields no movement instead of a division by zero.
    _movementAmount = radius > 0.0f ? offset / radius : glm::vec2(0.0f);
}

void TouchJoystick::HandleFingerUp(const Engine::Finger& finger) {
    if (!_movementFinger || *_movementFinger != finger.TouchId) return;
    _movementFinger.reset();
    if (_joystick.Knob) _joystick.Knob->AnchoredPosition = glm::vec2(0.0f);
    if (_joystick.RectTransform) _joystick.RectTransform->SetCanvasPosition(glm::vec2(_originalPosition));
    _movementAmount = glm::vec2(0.0f);
}

void TouchJoystick::Update() {
    // A scene switched on before the devices existed subscribes on its first frame.
    if (!_subscribed) Subscribe();
    // Sent every frame, zero included, so the controller stops when the finger lifts or the
    // joystick is switched off.
    if (_dualTouchController) _dualTouchController->UpdateMoveInputAxis(EnableJoystick ? _movementAmount : glm::vec2(0.0f));
}

}  // namespace Brickvale
