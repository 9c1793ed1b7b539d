#pragma once
#include <cstdint>

namespace Brickvale {

// Seeded integer generator (SplitMix64). Same sequence on every machine and
// compiler, which the terrain's octave offsets depend on.
class SeededRandom {
public:
    explicit SeededRandom(std::int32_t seed) : _state(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))) {}

    std::uint64_t NextBits();
    // Uniform in [min, maxExclusive); min when the range is empty.
    std::int32_t Range(std::int32_t min, std::int32_t maxExclusive);
    // Uniform in [0, 1).
    double NextDouble();

private:
    std::uint64_t _state;
};

}  // namespace Brickvale
