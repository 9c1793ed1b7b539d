#pragma once
#include <array>
#include <bitset>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Service.h"
#include "engine/input/InputControl.h"

namespace Engine {

class InputActionMap;
class Runtime;

enum class TouchPhase : std::uint8_t { None, Began, Moved, Stationary, Ended };

// One slot of the touchscreen. Positions are screen points with the origin at
// the bottom left, y up, as the game's controls measure them.
struct TouchState {
    bool Pressed = false;
    int TouchId = 0;     // unique per press, from 1
    int PointerId = -1;  // the platform's finger, as the UI's event system knows it
    TouchPhase Phase = TouchPhase::None;
    glm::vec2 Position{0.0f};
    glm::vec2 StartPosition{0.0f};
    glm::vec2 Delta{0.0f};  // motion summed over this frame
    double StartTime = 0.0;
};

// A finger as the finger-level events and the active-touch list report it.
struct Finger {
    int Index = 0;  // touch slot
    int TouchId = 0;
    int PointerId = -1;  // for IsPointerOverUI
    TouchPhase Phase = TouchPhase::None;
    glm::vec2 ScreenPosition{0.0f};
    glm::vec2 Delta{0.0f};
    double StartTime = 0.0;
};

// The input devices: keyboard, mouse, a touchscreen with ten touches and a
// gamepad's two sticks. Each frame they take the runtime's input events in
// order; after every change the enabled action maps look at their controls.
//
// Screen points (mouse position, touch positions) have their origin at the
// bottom left of the window with y up; deltas are y up as well. With --touch
// the left mouse button also acts as finger 0 (finger 1 when Ctrl is held at
// the press), as the UI's event system has it.
class InputDevices : public Service {
public:
    static constexpr int TouchCount = 10;
    // The pointer id of the mouse in IsPointerOverUI; touches use their PointerId.
    static constexpr int MousePointerId = -1;

    explicit InputDevices(Runtime& runtime);
    ~InputDevices() override;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // The devices of the running runtime, if it has them.
    static InputDevices* Current();

    // After the UI's event system, so the world's input can ask whether the
    // very events it reads land on the interface.
    int Order() const override { return -90; }
    void BeginFrame() override;

    // Control values. Buttons read 0 or 1 in x.
    glm::vec2 Read(const InputControlRef& control) const;

    bool IsKeyDown(Key key) const { return key != Key::Unknown && _keys.test(static_cast<std::size_t>(key)); }
    bool AnyKeyDown() const { return _keys.any(); }
    bool IsMouseButtonDown(MouseButton button) const { return _mouseButtons[static_cast<std::size_t>(button)]; }
    glm::vec2 MousePosition() const { return _mousePosition; }
    glm::vec2 MouseDelta() const { return _mouseDelta; }
    glm::vec2 MouseScroll() const { return _mouseScroll; }
    glm::vec2 GamepadStick(GamepadStick stick) const;  // after the dead zone
    const std::array<TouchState, TouchCount>& Touches() const { return _touches; }

    // Touches that are down, or that ended this frame, in slot order.
    std::vector<Finger> ActiveTouches() const;

    // Finger-level events: raised only while finger support is switched on
    // (counted, so several users may switch it on and off).
    void EnableFingerEvents() { ++_fingerEventUsers; }
    void DisableFingerEvents() { _fingerEventUsers = _fingerEventUsers > 0 ? _fingerEventUsers - 1 : 0; }
    bool FingerEventsEnabled() const { return _fingerEventUsers > 0; }
    Event<const Finger&> FingerDown;
    Event<const Finger&> FingerMove;
    Event<const Finger&> FingerUp;

    // Whether a pointer (MousePointerId or a touch's PointerId) is over the interface;
    // the UI's event system answers once it is installed.
    void SetPointerOverUI(std::function<bool(int pointerId)> query) { _pointerOverUI = std::move(query); }
    bool IsPointerOverUI(int pointerId) const { return _pointerOverUI && _pointerOverUI(pointerId); }

    // Enabled maps register so that they hear every change.
    void Register(InputActionMap& map);
    void Unregister(InputActionMap& map);

private:
    void ResetFrameValues();
    void Apply(const InputEvent& event);
    void ReleaseAll();
    void MouseAsFinger(const InputEvent& event);
    void TouchChanged(const InputEvent& event);
    int SlotOfFinger(int finger) const;
    Finger FingerOf(int slot) const;
    void NotifyMaps();

    Runtime& _runtime;
    std::bitset<static_cast<std::size_t>(Key::Count)> _keys;
    std::array<bool, 3> _mouseButtons{};
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _mouseDelta{0.0f};
    glm::vec2 _mouseScroll{0.0f};
    std::array<glm::vec2, 2> _sticks{};
    std::array<TouchState, TouchCount> _touches{};
    std::array<int, TouchCount> _slotFinger{};  // the event finger in each slot, -1 when free
    int _lastTouchId = 0;
    int _fingerEventUsers = 0;
    bool _mouseIsFinger = false;
    int _mouseFinger = 0;  // the finger the mouse stands in for (1 with Ctrl at the press)
    std::function<bool(int)> _pointerOverUI;
    std::vector<InputActionMap*> _maps;
};

}  // namespace Engine
