#pragma once

namespace Brickvale {

// The currencies; catalogue prices and rewards use it too.
enum class TypeCoin { Gold = 0, Gem = 1 };

}  // namespace Brickvale
