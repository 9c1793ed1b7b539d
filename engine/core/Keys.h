#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// Keys the engine knows, independent of the platform layer.
enum class Key : std::uint16_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftMeta, RightMeta,
    CapsLock, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote,
    Backquote, Comma, Period, Slash,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadEnter, NumpadPlus, NumpadMinus, NumpadMultiply, NumpadDivide, NumpadPeriod,
    Count
};

// The control name an input binding uses ("space", "leftShift", "a", "1", "f5").
std::string_view KeyControlName(Key key);
std::optional<Key> KeyFromControlName(std::string_view name);

}  // namespace Engine
