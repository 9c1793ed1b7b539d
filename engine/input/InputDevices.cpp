/*
 * Keeps the current state of keyboard, mouse, touches and sticks, and reports changes to action
 * maps and finger listeners. BeginFrame clears the per-frame values, then passes the frame's
 * finite events to Apply, which updates the state and calls NotifyMaps. Touch events go on to
 * TouchChanged, which notifies the maps first and then raises the finger event. While the mouse
 * acts as a finger, its left-button events are also turned into touches and sent down that same
 * path.
 */
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActionMap.h"

namespace Engine {
namespace {
using Item = InputControlRef::Item;

// Sticks rest a little off centre and rarely reach the rim.
constexpr float kStickDeadZoneMin = 0.125f;
constexpr float kStickDeadZoneMax = 0.925f;

// Removes the rest zone and stretches what is left to 0..1 while keeping the direction: a length
// of 0.525 gives (0.525 - 0.125) / 0.8 = 0.5, and 0.925 or more gives 1. The early return also
// keeps a zero vector away from the division by length.
glm::vec2 ApplyDeadZone(glm::vec2 raw) {
    const float length = glm::length(raw);
    if (length < kStickDeadZoneMin) return glm::vec2(0.0f);
    const float scaled =
        (std::min(length, kStickDeadZoneMax) - kStickDeadZoneMin) / (kStickDeadZoneMax - kStickDeadZoneMin);
    return raw / length * scaled;
}

float Pressed(bool down) {
    return down ? 1.0f : 0.0f;
}

bool HasFiniteValues(const InputEvent& e) {
    return std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.dx) && std::isfinite(e.dy);
}

// Motion summed over a frame; a sum that would overflow keeps what it had.
glm::vec2 FiniteSum(glm::vec2 sum, glm::vec2 add) {
    // Two finite floats can still add up to infinity. Both components stand or fall together, so
    // an overflow in x also discards the new y.
    const glm::vec2 total = sum + add;
    return std::isfinite(total.x) && std::isfinite(total.y) ? total : sum;
}
}  // namespace

InputDevices::InputDevices(Runtime& runtime) : _runtime(runtime) {
    // The mouse can stand in for finger 0, so zero-filled slots would look as if that finger held
    // them; -1 marks them free.
    _slotFinger.fill(-1);
}

InputDevices::~InputDevices() {
    for (InputActionMap* map : _maps) map->DevicesGone();
}

InputDevices* InputDevices::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<InputDevices>() : nullptr;
}

glm::vec2 InputDevices::GamepadStick(Engine::GamepadStick stick) const {
    return ApplyDeadZone(_sticks[static_cast<std::size_t>(stick)]);
}

glm::vec2 InputDevices::Read(const InputControlRef& control) const {
    switch (control.Control) {
        case Item::Key:
            return {Pressed(IsKeyDown(control.KeyCode)), 0.0f};
        case Item::AnyKey:
            return {Pressed(AnyKeyDown()), 0.0f};
        case Item::Shift:
            return {Pressed(IsKeyDown(Key::LeftShift) || IsKeyDown(Key::RightShift)), 0.0f};
        case Item::Alt:
            return {Pressed(IsKeyDown(Key::LeftAlt) || IsKeyDown(Key::RightAlt)), 0.0f};
        case Item::Ctrl:
            return {Pressed(IsKeyDown(Key::LeftCtrl) || IsKeyDown(Key::RightCtrl)), 0.0f};
        case Item::MousePosition:
            return _mousePosition;
        case Item::MouseDelta:
            return _mouseDelta;
        case Item::MouseScroll:
            return _mouseScroll;
        case Item::LeftButton:
            return {Pressed(IsMouseButtonDown(MouseButton::Left)), 0.0f};
        case Item::RightButton:
            return {Pressed(IsMouseButtonDown(MouseButton::Right)), 0.0f};
        case Item::MiddleButton:
            return {Pressed(IsMouseButtonDown(MouseButton::Middle)), 0.0f};
        // Touch indexes the slot array directly and must be 0..9, a range ParseControlPath holds
        // to.
        case Item::TouchPosition:
            return _touches[static_cast<std::size_t>(control.Touch)].Position;
        case Item::TouchDelta:
            return _touches[static_cast<std::size_t>(control.Touch)].Delta;
        case Item::TouchPress:
            return {Pressed(_touches[static_cast<std::size_t>(control.Touch)].Pressed), 0.0f};
        case Item::LeftStick:
            return GamepadStick(Engine::GamepadStick::Left);
        case Item::RightStick:
            return GamepadStick(Engine::GamepadStick::Right);
    }
    return glm::vec2(0.0f);
}

std::vector<Finger> InputDevices::ActiveTouches() const {
    std::vector<Finger> active;
    for (int slot = 0; slot < TouchCount; ++slot) {
        const TouchState& touch = _touches[static_cast<std::size_t>(slot)];
        // A touch that ended stays listed until ResetFrameValues clears its phase at the next
        // frame, so a tap that began and ended within one frame can still be seen.
        if (touch.Pressed || touch.Phase == TouchPhase::Ended) active.push_back(FingerOf(slot));
    }
    return active;
}

void InputDevices::Register(InputActionMap& map) {
    if (std::find(_maps.begin(), _maps.end(), &map) == _maps.end()) _maps.push_back(&map);
}

void InputDevices::Unregister(InputActionMap& map) {
    std::erase(_maps, &map);
}

void InputDevices::BeginFrame() {
    if (const auto* launch = _runtime.Services().Get<LaunchOptions>()) _mouseIsFinger = launch->Touch;
    ResetFrameValues();
    for (const InputEvent& event : _runtime.FrameInputEvents()) {
        // One NaN or infinity would spread through the look, the camera and
        // every ray cast: such an event is dropped whole.
        if (!HasFiniteValues(event)) {
            Log::debug("Input event dropped: its position or motion is not a finite number");
            continue;
        }
        // Apply runs first because MouseAsFinger asks for the state after the event: the Ctrl keys
        // and whether the left button is down.
        Apply(event);
        if (_mouseIsFinger) MouseAsFinger(event);
    }
}

void InputDevices::MouseAsFinger(const InputEvent& event) {
    using Type = InputEvent::Type;
    const bool left = event.button == MouseButton::Left;
    // A press with Ctrl held is a second finger, so two-finger play works with one mouse.
    if (event.type == Type::MouseDown && left)
        _mouseFinger = IsKeyDown(Key::LeftCtrl) || IsKeyDown(Key::RightCtrl) ? 1 : 0;
    // _mouseFinger is settled at the press and kept through the drag, so letting go of Ctrl midway
    // does not switch fingers.
    InputEvent touch;
    touch.finger = _mouseFinger;
    touch.x = event.x;
    touch.y = event.y;
    if (event.type == Type::MouseDown && left && event.hasPosition) {
        touch.type = Type::TouchDown;
    } else if (event.type == Type::MouseUp && left) {
        touch.type = Type::TouchUp;
        // TouchChanged needs a position, so a release without one reuses the last. With a height
        // of 720 and p.y at 620, touch.y becomes 100 and TouchChanged flips it back to 620, adding
        // no motion.
        if (!event.hasPosition) {
            const int slot = SlotOfFinger(_mouseFinger);
            if (slot < 0) return;
            // Back to window pixels for the touch path.
            const glm::vec2 p = _touches[static_cast<std::size_t>(slot)].Position;
            touch.x = p.x;
            touch.y = static_cast<float>(_runtime.Screen().Height) - p.y;
        }
    } else if (event.type == Type::MouseMove && event.hasPosition && IsMouseButtonDown(MouseButton::Left)) {
        touch.type = Type::TouchMove;
    } else {
        return;
    }
    TouchChanged(touch);
}

void InputDevices::ResetFrameValues() {
    // The old values are checked before they are cleared, and the maps hear once at the end, when
    // the whole reset is done. A phase change alone does not notify them.
    bool changed = _mouseDelta != glm::vec2(0.0f) || _mouseScroll != glm::vec2(0.0f);
    _mouseDelta = glm::vec2(0.0f);
    _mouseScroll = glm::vec2(0.0f);
    for (TouchState& touch : _touches) {
        changed = changed || touch.Delta != glm::vec2(0.0f);
        touch.Delta = glm::vec2(0.0f);
        if (touch.Phase == TouchPhase::Ended) {
            touch.Phase = TouchPhase::None;
        } else if (touch.Pressed) {
            touch.Phase = TouchPhase::Stationary;
        }
    }
    // Deltas falling back to zero are changes the actions report.
    if (changed) NotifyMaps();
}

void InputDevices::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    const auto height = static_cast<float>(_runtime.Screen().Height);
    switch (event.type) {
        case Type::KeyDown:
        case Type::KeyUp:
            // Count is the size of _keys, so setting that bit would throw; a bit set for Unknown
            // would make AnyKeyDown report a key.
            if (event.key == Key::Unknown || event.key == Key::Count) return;
            _keys.set(static_cast<std::size_t>(event.key), event.type == Type::KeyDown);
            break;
        case Type::MouseMove:
            // Events measure y down from the top, so height - event.y turns it up: 100 in a window
            // 720 high becomes 620. Motion needs no height, just the opposite sign.
            if (event.hasPosition) _mousePosition = {event.x, height - event.y};
            _mouseDelta = FiniteSum(_mouseDelta, glm::vec2(event.dx, -event.dy));
            break;
        case Type::MouseDown:
        case Type::MouseUp:
            if (event.hasPosition) _mousePosition = {event.x, height - event.y};
            _mouseButtons[static_cast<std::size_t>(event.button)] = event.type == Type::MouseDown;
            break;
        case Type::Scroll:
            _mouseScroll = FiniteSum(_mouseScroll, glm::vec2(event.dx, event.dy));
            break;
        case Type::TouchDown:
        case Type::TouchMove:
        case Type::TouchUp:
            TouchChanged(event);
            return;  // notifies by itself
        case Type::GamepadStickMove:
            // The clamp works per axis, so a corner can be (1, 1) with length 1.41; ApplyDeadZone
            // brings that to length 1 when the stick is read.
            _sticks[static_cast<std::size_t>(event.stick)] = glm::clamp(glm::vec2(event.x, event.y), -1.0f, 1.0f);
            break;
        case Type::FocusLost:
            ReleaseAll();
            break;
        default:
            return;
    }
    NotifyMaps();
}

void InputDevices::ReleaseAll() {
    // Keys let go while another window has focus would otherwise stay down.
    _keys.reset();
    _mouseButtons.fill(false);
    for (int slot = 0; slot < TouchCount; ++slot) {
        TouchState& touch = _touches[static_cast<std::size_t>(slot)];
        if (!touch.Pressed) continue;
        touch.Pressed = false;
        touch.Phase = TouchPhase::Ended;
        // Freeing the slot before the event means a later TouchUp for the same finger finds no
        // slot and is ignored, so FingerUp is not raised twice.
        _slotFinger[static_cast<std::size_t>(slot)] = -1;
        if (FingerEventsEnabled()) FingerUp.Invoke(FingerOf(slot));
    }
}

int InputDevices::SlotOfFinger(int finger) const {
    for (int slot = 0; slot < TouchCount; ++slot) {
        if (_slotFinger[static_cast<std::size_t>(slot)] == finger) return slot;
    }
    return -1;
}

Finger InputDevices::FingerOf(int slot) const {
    const TouchState& touch = _touches[static_cast<std::size_t>(slot)];
    Finger finger;
    finger.Index = slot;
    finger.TouchId = touch.TouchId;
    finger.PointerId = touch.PointerId;
    finger.Phase = touch.Phase;
    finger.ScreenPosition = touch.Position;
    finger.Delta = touch.Delta;
    finger.StartTime = touch.StartTime;
    return finger;
}

void InputDevices::TouchChanged(const InputEvent& event) {
    using Type = InputEvent::Type;
    const glm::vec2 position{event.x, static_cast<float>(_runtime.Screen().Height) - event.y};
    int slot = SlotOfFinger(event.finger);
    if (slot < 0) {
        if (event.type != Type::TouchDown) return;  // a finger we never saw go down
        // The lowest free slot; one that ended this frame is taken last so it
        // still shows in this frame's active touches.
        for (int pass = 0; pass < 2 && slot < 0; ++pass) {
            // If slot 0 ended this frame and slot 1 is free, pass 0 takes slot 1; pass 1 takes
            // slot 0 when no other is left.
            for (int s = 0; s < TouchCount; ++s) {
                const TouchState& t = _touches[static_cast<std::size_t>(s)];
                if (!t.Pressed && (pass == 1 || t.Phase != TouchPhase::Ended)) {
                    slot = s;
                    break;
                }
            }
        }
        if (slot < 0) return;  // ten fingers down already
        TouchState& touch = _touches[static_cast<std::size_t>(slot)];
        _slotFinger[static_cast<std::size_t>(slot)] = event.finger;
        // Wipes the delta and phase of the slot's previous touch, so the new press starts with no
        // motion.
        touch = TouchState{};
        touch.Pressed = true;
        touch.TouchId = ++_lastTouchId;
        touch.PointerId = event.finger;
        touch.Phase = TouchPhase::Began;
        touch.Position = position;
        touch.StartPosition = position;
        touch.StartTime = _runtime.GetTime().RealtimeSinceStart;
        NotifyMaps();
        if (FingerEventsEnabled()) FingerDown.Invoke(FingerOf(slot));
        return;
    }
    TouchState& touch = _touches[static_cast<std::size_t>(slot)];
    // Delta must be taken before Position is overwritten. It adds up over events: moves from 10 to
    // 13 and then to 18 in one frame give 3 + 5 = 8.
    touch.Delta = FiniteSum(touch.Delta, position - touch.Position);
    touch.Position = position;
    if (event.type == Type::TouchUp) {
        touch.Pressed = false;
        touch.Phase = TouchPhase::Ended;
        _slotFinger[static_cast<std::size_t>(slot)] = -1;
        NotifyMaps();
        if (FingerEventsEnabled()) FingerUp.Invoke(FingerOf(slot));
        return;
    }
    // A touch that moves in the frame it went down keeps Began, so code that looks once a frame
    // does not miss that phase.
    if (touch.Phase != TouchPhase::Began) touch.Phase = TouchPhase::Moved;
    NotifyMaps();
    if (FingerEventsEnabled()) FingerMove.Invoke(FingerOf(slot));
}

void InputDevices::NotifyMaps() {
    // A callback may enable or disable maps: work on a copy and skip the gone.
    const std::vector<InputActionMap*> maps = _maps;
    for (InputActionMap* map : maps) {
        // The lookup comes before the pointer is used, so a map that unregistered during this pass
        // is skipped. One that registers during it is not in the copy and waits for the next
        // change.
        if (std::find(_maps.begin(), _maps.end(), map) != _maps.end()) map->Evaluate(*this);
    }
}

}  // namespace Engine
