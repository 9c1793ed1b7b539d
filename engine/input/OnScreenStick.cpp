/*
 * Turns pointer drags on a canvas rectangle into gamepad stick events. A press stores its starting
 * point in canvas units, drags measure their offset from it, and lifting the pointer or disabling
 * the component puts the knob back and posts a zero. Knob position and sent value come from the
 * same clamped offset.
 */
#include "engine/input/OnScreenStick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
Canvas* CanvasOf(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}
}  // namespace

void OnScreenStick::OnEnable() {
    _rect = GetComponent<RectTransform>();
    if (_rect) _rest = _rect->AnchoredPosition;
}

void OnScreenStick::OnDisable() {
    Release();
}

void OnScreenStick::OnPointerDown(const PointerEventData& data) {
    const Canvas* canvas = CanvasOf(GetGameObject());
    if (!_rect || !canvas) return;
    _held = true;
    _pressCanvas = canvas->WindowToCanvas(data.Position);
}

void OnScreenStick::OnDrag(const PointerEventData& data) {
    if (_held) MoveKnob(data.Position);
}

void OnScreenStick::OnPointerUp(const PointerEventData& /*data*/) {
    Release();
}

void OnScreenStick::MoveKnob(glm::vec2 windowPoint) {
    const Canvas* canvas = CanvasOf(GetGameObject());
    if (!_rect || !canvas || MovementRange <= 0.0f) return;
    glm::vec2 offset = canvas->WindowToCanvas(windowPoint) - _pressCanvas;
    const float length = glm::length(offset);
    // Shortens the offset but keeps its direction: with a range of 50, (60, 80) has length 100 and
    // becomes (30, 40), sent as (0.6, 0.8).
    if (length > MovementRange) offset *= MovementRange / length;
    _rect->AnchoredPosition = _rest + offset;
    Send(offset / MovementRange);
}

void OnScreenStick::Release() {
    // A second release, such as a disable after the pointer lifted, posts nothing.
    const bool moved = _held || _value != glm::vec2(0.0f);
    _held = false;
    if (_rect) _rect->AnchoredPosition = _rest;
    if (moved) Send(glm::vec2(0.0f));
}

void OnScreenStick::Send(glm::vec2 value) {
    _value = value;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    // Through the same path as a real pad, so it reaches the devices next frame.
    InputEvent event;
    event.type = InputEvent::Type::GamepadStickMove;
    event.stick = Stick;
    event.hasPosition = false;
    event.x = value.x;
    event.y = value.y;
    runtime->PostInputEvent(event);
}

}  // namespace Engine
