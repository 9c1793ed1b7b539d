#include "voxel/world/WorldRandom.h"

namespace Voxel {
namespace {
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// The bits of floor(v) as an int32, for positions inside the world's range
// (std::floor is a library call on the default x86-64 target; this is not).
std::uint64_t CellBits(double v) {
    const auto t = static_cast<std::int64_t>(v);
    const std::int64_t cell = static_cast<double>(t) > v ? t - 1 : t;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(cell));
}
std::uint64_t CellHash(std::uint32_t seed, const glm::dvec3& p) {
    const std::uint64_t x = CellBits(p.x), y = CellBits(p.y), z = CellBits(p.z);
    return Mix(Mix(Mix(seed ^ x) ^ (y << 21)) ^ (z << 42) ^ z);
}
float ToUnit(std::uint64_t h) { return static_cast<float>(h >> 40) / static_cast<float>(1u << 24); }
}  // namespace

float WorldRandom::Value(const glm::dvec3& position) const { return ToUnit(CellHash(_seed, position)); }

float WorldRandom::Begin(const glm::dvec3& position) {
    _state = CellHash(_seed, position);
    return ToUnit(_state);
}

float WorldRandom::Next() {
    _state = Mix(_state + 0x632BE59BD9B4E019ull);
    return ToUnit(_state);
}

glm::ivec3 WorldRandom::Cell16(const glm::dvec3& position) const {
    const std::uint64_t h = CellHash(_seed ^ 0x5bd1e995u, position);
    return {static_cast<int>(h & 15), static_cast<int>((h >> 4) & 15), static_cast<int>((h >> 8) & 15)};
}

}  // namespace Voxel
