#pragma once
#include <cstdint>

namespace Brickvale {

// What a tap into the world does (the game's shared enumeration).
enum class CurrentAction : std::int32_t { Block = 0, Build = 1, Hit = 2, PreviewBuilding = 3 };

}  // namespace Brickvale
