/*
 * Turns a binding path into a device, a control and a value type, and relates the value types to
 * their names. ParseControlPath splits the text at '>' and looks the rest up in a constant table
 * for that device; keyboard names outside the table go on to KeyFromControlName, and touch paths
 * go through Touchscreen for their index. A path that does not resolve gives an empty optional.
 * There is no mutable state here, so calls do not depend on one another.
 */
#include "engine/input/InputControl.h"

#include <array>
#include <charconv>
#include <utility>

namespace Engine {
namespace {
using Item = InputControlRef::Item;

// The Name views point at string literals, which live for the whole program, so the tables can be
// constexpr and own nothing.
struct NamedControl {
    std::string_view Name;
    Item Control;
    InputControlType Type;
};

// Names that stand for more than one key; ParseControlPath tries them before single keys.
constexpr std::array kKeyboardGroups = {
    NamedControl{"anyKey", Item::AnyKey, InputControlType::Button},
    NamedControl{"shift", Item::Shift, InputControlType::Button},
    NamedControl{"alt", Item::Alt, InputControlType::Button},
    NamedControl{"ctrl", Item::Ctrl, InputControlType::Button},
};
constexpr std::array kMouseControls = {
    NamedControl{"position", Item::MousePosition, InputControlType::Vector2},
    NamedControl{"delta", Item::MouseDelta, InputControlType::Delta},
    NamedControl{"scroll", Item::MouseScroll, InputControlType::Delta},
    NamedControl{"leftButton", Item::LeftButton, InputControlType::Button},
    NamedControl{"rightButton", Item::RightButton, InputControlType::Button},
    NamedControl{"middleButton", Item::MiddleButton, InputControlType::Button},
};
constexpr std::array kTouchControls = {
    NamedControl{"position", Item::TouchPosition, InputControlType::Vector2},
    NamedControl{"delta", Item::TouchDelta, InputControlType::Delta},
    NamedControl{"press", Item::TouchPress, InputControlType::Button},
};
constexpr std::array kGamepadControls = {
    NamedControl{"leftStick", Item::LeftStick, InputControlType::Vector2},
    NamedControl{"rightStick", Item::RightStick, InputControlType::Vector2},
};

// Linear search with an exact, case-sensitive match. The pointer refers into the table passed in,
// so that table must outlive it, as the constexpr tables here do. Null means not found.
template <std::size_t N>
const NamedControl* Lookup(const std::array<NamedControl, N>& table, std::string_view name) {
    for (const auto& entry : table) {
        if (entry.Name == name) return &entry;
    }
    return nullptr;
}

InputControlRef Make(InputDeviceKind device, const NamedControl& named) {
    InputControlRef ref;
    ref.Device = device;
    ref.Control = named.Control;
    ref.Type = named.Type;
    return ref;
}

std::optional<InputControlRef> Touchscreen(std::string_view rest) {
    // "touch<N>/<control>"
    constexpr std::string_view prefix = "touch";
    if (rest.substr(0, prefix.size()) != prefix) return std::nullopt;
    rest.remove_prefix(prefix.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    int index = -1;
    const auto digits = rest.substr(0, slash);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Requiring end to reach the end of the digits rejects "1x", and the range keeps the index
    // within the ten touch slots: "touch9/press" gives 9, "touch10/press" gives nothing. A number
    // too large for int fails through error.
    if (error != std::errc() || end != digits.data() + digits.size() || index < 0 || index > 9) return std::nullopt;
    const NamedControl* named = Lookup(kTouchControls, rest.substr(slash + 1));
    if (!named) return std::nullopt;
    InputControlRef ref = Make(InputDeviceKind::Touchscreen, *named);
    ref.Touch = index;
    return ref;
}
}  // namespace

std::string_view ControlTypeName(InputControlType type) {
    switch (type) {
        case InputControlType::Button: return "Button";
        case InputControlType::Vector2: return "Vector2";
        case InputControlType::Delta: return "Delta";
    }
    return "Button";
}

std::optional<InputControlType> ControlTypeFromName(std::string_view name) {
    if (name == "Button") return InputControlType::Button;
    if (name == "Vector2") return InputControlType::Vector2;
    if (name == "Delta") return InputControlType::Delta;
    return std::nullopt;
}

// The relation is one way: Delta may feed Vector2, but Vector2 may not feed Delta, and Button fits
// only Button.
bool ControlFits(InputControlType control, InputControlType expected) {
    if (control == expected) return true;
    // A delta is a two-dimensional value too.
    return expected == InputControlType::Vector2 && control == InputControlType::Delta;
}

std::optional<InputControlRef> ParseControlPath(std::string_view path) {
    const auto close = path.find('>');
    // For "<Mouse>/delta" close is 6, so the device is path.substr(1, 5) and the rest starts at 8.
    // The size test comes before path[close + 1] so that a path ending in '>' is not read past its
    // end.
    if (path.empty() || path.front() != '<' || close == std::string_view::npos || close + 1 >= path.size() ||
        path[close + 1] != '/') {
        return std::nullopt;
    }
    const std::string_view device = path.substr(1, close - 1);
    const std::string_view rest = path.substr(close + 2);
    if (device == "Keyboard") {
        if (const NamedControl* group = Lookup(kKeyboardGroups, rest)) return Make(InputDeviceKind::Keyboard, *group);
        const auto key = KeyFromControlName(rest);
        if (!key) return std::nullopt;
        InputControlRef ref;
        ref.Device = InputDeviceKind::Keyboard;
        ref.Control = Item::Key;
        ref.KeyCode = *key;
        ref.Type = InputControlType::Button;
        return ref;
    }
    if (device == "Mouse") {
        const NamedControl* named = Lookup(kMouseControls, rest);
        return named ? std::optional(Make(InputDeviceKind::Mouse, *named)) : std::nullopt;
    }
    if (device == "Touchscreen") return Touchscreen(rest);
    if (device == "Gamepad") {
        const NamedControl* named = Lookup(kGamepadControls, rest);
        return named ? std::optional(Make(InputDeviceKind::Gamepad, *named)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace Engine
