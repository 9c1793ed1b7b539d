/*
 * Translates between Key values and control names through one table indexed by the numeric value
 * of Key. KeyControlName indexes it directly, and KeyFromControlName searches it for an exact,
 * case-sensitive match.
 */
#include "engine/core/Keys.h"

#include <array>

namespace Engine {
namespace {
// The order must follow the Key enum. A surplus name fails to compile, but a missing one only
// leaves an empty entry at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "unknown",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end", "pageUp", "pageDown",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "leftMeta", "rightMeta",
    "capsLock", "minus", "equals", "leftBracket", "rightBracket", "backslash", "semicolon", "quote",
    "backquote", "comma", "period", "slash",
    "numpad0", "numpad1", "numpad2", "numpad3", "numpad4", "numpad5", "numpad6", "numpad7", "numpad8", "numpad9",
    "numpadEnter", "numpadPlus", "numpadMinus", "numpadMultiply", "numpadDivide", "numpadPeriod",
};
}  // namespace

std::string_view KeyControlName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Values outside the table read as "unknown".
    return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<Key> KeyFromControlName(std::string_view name) {
    // Starts past entry 0, so the text "unknown" gives no value rather than Key::Unknown.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace Engine
