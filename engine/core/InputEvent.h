#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Keys.h"

namespace Engine {

enum class MouseButton : std::uint8_t { Left, Right, Middle };
enum class GamepadStick : std::uint8_t { Left, Right };

// One input event as the platform (or a script, or a test) delivers it.
// Positions are window pixels, origin at the top left.
struct InputEvent {
    enum class Type : std::uint8_t {
        KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Scroll,
        TouchDown, TouchMove, TouchUp, Text, Resize, Quit, FocusLost, FocusGained,
        GamepadStickMove,  // x, y: the stick's position, each in [-1, 1], y up
        TextEditing        // text: what the IME is composing, not yet typed ("" when it ends)
    };
    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    MouseButton button = MouseButton::Left;
    GamepadStick stick = GamepadStick::Left;
    float x = 0, y = 0;     // position
    float dx = 0, dy = 0;   // relative motion, or scroll amount
    bool hasPosition = true;  // a relative-only mouse move leaves the position alone
    int finger = 0;
    int width = 0, height = 0;
    std::string text;
};

}  // namespace Engine
