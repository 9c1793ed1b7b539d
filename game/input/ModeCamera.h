/*
 * Tells first-person view from third-person.
 */
#pragma once
#include <cstdint>

namespace Brickvale {

// A zero-initialised value means first person.
enum class ModeCamera : std::int32_t { FirstPerson = 0, ThirdPerson = 1 };

}  // namespace Brickvale
