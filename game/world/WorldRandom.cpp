#include "game/world/WorldRandom.h"

namespace Brickvale {
namespace {

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

}  // namespace

float WorldRandom::At(int x, int y, int z, std::uint32_t channel) const {
    std::uint32_t h = Mix(_seed ^ 0x9E3779B9u);
    h = Mix(h ^ static_cast<std::uint32_t>(x));
    h = Mix(h ^ static_cast<std::uint32_t>(y));
    h = Mix(h ^ static_cast<std::uint32_t>(z));
    h = Mix(h ^ channel);
    // 24 bits fill a float's mantissa exactly, so the value never rounds up to 1.
    return static_cast<float>(h >> 8) * 0x1.0p-24f;
}

}  // namespace Brickvale
