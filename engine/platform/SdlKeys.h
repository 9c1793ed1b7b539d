#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Keys.h"

namespace Engine {

// Keys by SDL keycode, and by the names SDL_GetKeyFromName accepts ("Space", "Left Shift", "F5").
Key KeyFromSdlKeycode(int keycode);
std::optional<Key> KeyFromSdlName(std::string_view name);

}  // namespace Engine
