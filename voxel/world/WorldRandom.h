#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

namespace Voxel {

// Deterministic random values from a world position: the same seed and
// position always give the same value, whatever order chunks come in.
class WorldRandom {
public:
    explicit WorldRandom(std::uint32_t seed = 0) : _seed(seed) {}

    // In [0, 1), from the cell that holds the position.
    [[nodiscard]] float Value(const glm::dvec3& position) const;
    // Value(position), and the start of a sequence that Next() continues.
    float Begin(const glm::dvec3& position);
    // The next value of the sequence begun by the last Begin (or Value-at-origin).
    float Next();
    // A cell 0..15 on each axis from the position.
    [[nodiscard]] glm::ivec3 Cell16(const glm::dvec3& position) const;

    [[nodiscard]] std::uint32_t Seed() const { return _seed; }

private:
    std::uint32_t _seed;
    std::uint64_t _state = 0;
};

}  // namespace Voxel
