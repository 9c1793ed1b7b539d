#include "game/world/PerlinNoise.h"

#include <array>
#include <cstdint>
#include <utility>

#include "game/world/SeededRandom.h"

namespace Brickvale {
namespace {

using Permutation = std::array<std::uint8_t, 512>;

Permutation MakePermutation() {
    Permutation p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    SeededRandom random(0x6E6F6973);  // fixed forever: changing it moves every hill
    for (int i = 255; i > 0; --i) {
        const auto j = static_cast<std::size_t>(random.Range(0, i + 1));
        std::swap(p[static_cast<std::size_t>(i)], p[j]);
    }
    for (std::size_t i = 0; i < 256; ++i) p[i + 256] = p[i];
    return p;
}

const Permutation& Table() {
    static const Permutation table = MakePermutation();
    return table;
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Gradient(std::uint8_t hash, double x, double y) {
    switch (hash & 7u) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// std::floor is a library call on the default x86-64 target; this is not.
std::int64_t FloorToInt(double v) {
    const auto t = static_cast<std::int64_t>(v);
    return t - (static_cast<double>(t) > v ? 1 : 0);
}

double Lerp(double a, double b, double t) { return a + t * (b - a); }

}  // namespace

double Perlin2D(double x, double y) {
    const Permutation& p = Table();
    const std::int64_t ix = FloorToInt(x);
    const std::int64_t iy = FloorToInt(y);
    const auto xi = static_cast<std::size_t>(ix & 255);
    const auto yi = static_cast<std::size_t>(iy & 255);
    const double dx = x - static_cast<double>(ix);
    const double dy = y - static_cast<double>(iy);
    const double u = Fade(dx);
    const double v = Fade(dy);
    const std::size_t a = p[xi] + yi;
    const std::size_t b = p[xi + 1] + yi;
    const double n = Lerp(Lerp(Gradient(p[a], dx, dy), Gradient(p[b], dx - 1.0, dy), u),
                          Lerp(Gradient(p[a + 1], dx, dy - 1.0), Gradient(p[b + 1], dx - 1.0, dy - 1.0), u), v);
    // n lies in -1..1; the diagonal gradients reach the ends only at cell centres.
    return 0.5 + 0.5 * n;
}

}  // namespace Brickvale
