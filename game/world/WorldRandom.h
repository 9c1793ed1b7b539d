#pragma once
#include <cstdint>

namespace Brickvale {

// Deterministic random values tied to world positions: the same cell of the
// same world always draws the same value, in whatever order chunks are made.
class WorldRandom {
public:
    explicit WorldRandom(std::uint32_t seed = 0) : _seed(seed) {}

    // Uniform in [0, 1) for the cell (x, y, z); `channel` gives independent
    // values for the same cell.
    [[nodiscard]] float At(int x, int y, int z, std::uint32_t channel = 0) const;
    [[nodiscard]] std::uint32_t Seed() const { return _seed; }

private:
    std::uint32_t _seed;
};

// A short run of values that starts at one cell: "the next world random" after
// a draw at that cell.
class WorldRandomSequence {
public:
    WorldRandomSequence(const WorldRandom& random, int x, int y, int z) : _random(random), _x(x), _y(y), _z(z) {}
    float Next() { return _random.At(_x, _y, _z, ++_drawn); }

private:
    const WorldRandom& _random;
    int _x, _y, _z;
    std::uint32_t _drawn = 0;
};

}  // namespace Brickvale
