/*
 * Sums five layers of value noise into one float per texel, then stretches the sums to bytes.
 * DrawCloudMap walks the texels and octaves, ValueNoise blends the four lattice corners around a
 * point, and LatticeValue hashes a corner to a value in 0..1. Nothing is kept between calls, so
 * the same size and seed give the same map.
 */
#include "engine/render/CloudMap.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float LatticeValue(int x, int y, int period, std::uint32_t seed) {
    // Wrapped lattice points hash to the same value on both edges.
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    // With period 6, x = 6 wraps to 0 and x = -1 to 5: the second modulo lifts the negative
    // remainder C++ gives.
    std::uint32_t h = wrap(x) * 0x8da6b343u ^ wrap(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise with `period` lattice cells across the map, at map position (u, v) in 0..1.
float ValueNoise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    const float a = LatticeValue(x0, y0, period, seed), b = LatticeValue(x0 + 1, y0, period, seed);
    const float c = LatticeValue(x0, y0 + 1, period, seed), d = LatticeValue(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
}  // namespace

std::vector<std::uint8_t> DrawCloudMap(int size, std::uint32_t seed) {
    if (size <= 0) return {};
    const auto count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    std::vector<float> density(count);
    // Large banks from the first octaves, ragged edges from the last.
    constexpr int kOctaves = 5;
    constexpr int kBasePeriod = 6;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            float sum = 0.0f, amplitude = 1.0f;
            for (int o = 0; o < kOctaves; ++o) {
                // The period doubles while the weight halves: 6, 12, 24, 48 and 96 cells at 1,
                // 0.5, 0.25, 0.125 and 0.0625. The seed step gives the octaves different lattices.
                sum += amplitude * ValueNoise(u, v, kBasePeriod << o, seed + static_cast<std::uint32_t>(o) * 101u);
                amplitude *= 0.5f;
            }
            density[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = sum;
        }
    }
    const auto [lo, hi] = std::minmax_element(density.begin(), density.end());
    // In a one-texel map the lowest and highest sums are equal; the floor keeps the division below
    // from being 0 / 0.
    const float low = *lo, span = std::max(*hi - *lo, 1e-6f);
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(std::lround((density[i] - low) / span * 255.0f));
    return out;
}

}  // namespace Engine
