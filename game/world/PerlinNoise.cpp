#include "game/world/PerlinNoise.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

inline double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// The eight gradient directions: diagonals, then the axes. Multiplying by 0
// and ±1 is exact, so the table gives the same values a branch would.
constexpr double kGradX[8] = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 0.0, 0.0};
constexpr double kGradY[8] = {1.0, 1.0, -1.0, -1.0, 0.0, 0.0, 1.0, -1.0};

inline double Gradient(std::uint8_t hash, double x, double y) {
    const unsigned h = hash & 7u;
    return kGradX[h] * x + kGradY[h] * y;
}

// std::floor is a library call on the default x86-64 target; this is not.
inline std::int64_t FloorToInt(double v) {
    const auto t = static_cast<std::int64_t>(v);
    return t - (static_cast<double>(t) > v ? 1 : 0);
}

inline double Lerp(double a, double b, double t) { return a + t * (b - a); }

inline double Noise(const Permutation& p, double x, double y) {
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


#if defined(__SSE2__)
// Noise of two points, one per lane, with the very operations of Noise in
// the same order, so each lane rounds as the scalar code does. Lattice
// coordinates must fit an int32 (the caller checks).
inline void NoisePair(const Permutation& p, double x0, double y0, double x1, double y1, double* out) {
    const __m128d x = _mm_set_pd(x1, x0), y = _mm_set_pd(y1, y0);
    const __m128d one = _mm_set1_pd(1.0);
    auto floorOf = [&](__m128d v, __m128i& cell) {
        const __m128i t = _mm_cvttpd_epi32(v);
        const __m128d back = _mm_cvtepi32_pd(t);
        const __m128d above = _mm_cmpgt_pd(back, v);
        cell = _mm_add_epi32(t, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
        return _mm_sub_pd(back, _mm_and_pd(above, one));
    };
    __m128i cx, cy;
    const __m128d dx = _mm_sub_pd(x, floorOf(x, cx));
    const __m128d dy = _mm_sub_pd(y, floorOf(y, cy));
    auto fade = [](__m128d t) {
        const __m128d t3 = _mm_mul_pd(_mm_mul_pd(t, t), t);
        const __m128d inner = _mm_add_pd(
            _mm_mul_pd(t, _mm_sub_pd(_mm_mul_pd(t, _mm_set1_pd(6.0)), _mm_set1_pd(15.0))), _mm_set1_pd(10.0));
        return _mm_mul_pd(t3, inner);
    };
    const __m128d u = fade(dx), v = fade(dy);
    alignas(16) std::int32_t ix[4], iy[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(ix), cx);
    _mm_store_si128(reinterpret_cast<__m128i*>(iy), cy);
    std::uint8_t h[4][2];  // corner (00, 10, 01, 11) by lane
    for (int lane = 0; lane < 2; ++lane) {
        const auto xi = static_cast<std::size_t>(ix[lane] & 255);
        const auto yi = static_cast<std::size_t>(iy[lane] & 255);
        const std::size_t a = p[xi] + yi;
        const std::size_t b = p[xi + 1] + yi;
        h[0][lane] = p[a];
        h[1][lane] = p[b];
        h[2][lane] = p[a + 1];
        h[3][lane] = p[b + 1];
    }
    auto gradient = [&](int corner, __m128d gx, __m128d gy) {
        const unsigned h0 = h[corner][0] & 7u, h1 = h[corner][1] & 7u;
        return _mm_add_pd(_mm_mul_pd(_mm_set_pd(kGradX[h1], kGradX[h0]), gx),
                          _mm_mul_pd(_mm_set_pd(kGradY[h1], kGradY[h0]), gy));
    };
    auto lerp = [](__m128d a, __m128d b, __m128d t) { return _mm_add_pd(a, _mm_mul_pd(t, _mm_sub_pd(b, a))); };
    const __m128d dx1 = _mm_sub_pd(dx, one), dy1 = _mm_sub_pd(dy, one);
    const __m128d n = lerp(lerp(gradient(0, dx, dy), gradient(1, dx1, dy), u),
                           lerp(gradient(2, dx, dy1), gradient(3, dx1, dy1), u), v);
    const __m128d half = _mm_set1_pd(0.5);
    _mm_storeu_pd(out, _mm_add_pd(half, _mm_mul_pd(half, n)));
}

// Points whose lattice cells an int32 holds with room to spare.
inline bool PairFits(double x0, double y0, double x1, double y1) {
    constexpr double kLimit = 1073741824.0;
    return x0 > -kLimit && x0 < kLimit && y0 > -kLimit && y0 < kLimit && x1 > -kLimit && x1 < kLimit &&
           y1 > -kLimit && y1 < kLimit;
}
#endif

}  // namespace

double Perlin2D(double x, double y) { return Noise(Table(), x, y); }

void Perlin2DMany(std::span<const double> x, std::span<const double> y, std::span<double> out) {
    const Permutation& p = Table();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= out.size(); i += 2) {
        if (PairFits(x[i], y[i], x[i + 1], y[i + 1])) {
            NoisePair(p, x[i], y[i], x[i + 1], y[i + 1], &out[i]);
        } else {
            out[i] = Noise(p, x[i], y[i]);
            out[i + 1] = Noise(p, x[i + 1], y[i + 1]);
        }
    }
#endif
    for (; i < out.size(); ++i) out[i] = Noise(p, x[i], y[i]);
}

}  // namespace Brickvale
