/*
 * Adds a fixed step to one 64-bit state and scrambles the sum; integer and floating-point draws
 * share that stream, so call order decides every result.
 */
#include "game/world/SeededRandom.h"

namespace Brickvale {

std::uint64_t SeededRandom::NextBits() {
    _state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::int32_t SeededRandom::Range(std::int32_t min, std::int32_t maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting: INT32_MIN to INT32_MAX spans 4294967295, too much for 32 bits.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = NextBits();
    while (bits >= limit) bits = NextBits();
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

// 53 bits fit a double exactly, keeping results below 1.
double SeededRandom::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

}  // namespace Brickvale
