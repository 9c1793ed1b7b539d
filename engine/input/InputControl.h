#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Keys.h"

namespace Engine {

enum class InputDeviceKind : std::uint8_t { Keyboard, Mouse, Touchscreen, Gamepad };

// What a control delivers. A delta is a vector that sums the motion of one
// frame and falls back to zero on the next.
enum class InputControlType : std::uint8_t { Button, Vector2, Delta };

std::string_view ControlTypeName(InputControlType type);
std::optional<InputControlType> ControlTypeFromName(std::string_view name);
// Whether a binding to `control` may feed an action that expects `expected`.
bool ControlFits(InputControlType control, InputControlType expected);

// One control of one device, resolved from a binding path such as
// "<Keyboard>/space", "<Mouse>/delta", "<Touchscreen>/touch1/position" or
// "<Gamepad>/leftStick".
struct InputControlRef {
    enum class Item : std::uint8_t {
        Key, AnyKey, Shift, Alt, Ctrl,
        MousePosition, MouseDelta, MouseScroll, LeftButton, RightButton, MiddleButton,
        TouchPosition, TouchDelta, TouchPress,
        LeftStick, RightStick
    };
    InputDeviceKind Device = InputDeviceKind::Keyboard;
    Item Control = Item::Key;
    Key KeyCode = Key::Unknown;  // for Item::Key
    int Touch = 0;               // for the touch items, 0..9
    InputControlType Type = InputControlType::Button;
};

// Nothing when the path names no control this engine has.
std::optional<InputControlRef> ParseControlPath(std::string_view path);

}  // namespace Engine
