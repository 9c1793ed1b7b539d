#include "game/world/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "game/world/Lanes.h"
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

__attribute__((always_inline)) inline const Permutation& Table() {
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


// --- points two at a time ---

constexpr double kFitLimit = 1073741824.0;

// Both points' lattice cells fit an int32 with room to spare.
inline bool PairFits(Lane2 x, Lane2 y) {
    const auto fit = (x > -kFitLimit) & (x < kFitLimit) & (y > -kFitLimit) & (y < kFitLimit);
    return (fit[0] & fit[1]) != 0;
}

// Floor of both lanes where they fit an int32 (anything, but no lattice cell, where not).
inline Lane2 FloorOf(Lane2 v) {
#if defined(__SSE2__)
    const __m128d back = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
    return _mm_sub_pd(back, _mm_and_pd(_mm_cmpgt_pd(back, v), _mm_set1_pd(1.0)));
#elif defined(__wasm_simd128__)
    return reinterpret_cast<Lane2>(wasm_f64x2_floor(reinterpret_cast<v128_t>(v)));
#else
    auto floor = [](double c) {
        return c > -kFitLimit && c < kFitLimit ? static_cast<double>(FloorToInt(c)) : -2.0 * kFitLimit;
    };
    return Lane2{floor(v[0]), floor(v[1])};
#endif
}

inline unsigned CellOf(double floor) { return static_cast<unsigned>(static_cast<std::int64_t>(floor) & 255); }

inline bool Same(Lane2 a, Lane2 b) {
    const auto equal = a == b;
    return (equal[0] & equal[1]) != 0;
}

// The gradient factors of the four corners of two points' lattice cells, lane by lane.
inline PerlinPairTerms PairTermsOf(const Permutation& p, Lane2 floorX, Lane2 floorY) {
    const unsigned xi0 = CellOf(floorX[0]), xi1 = CellOf(floorX[1]);
    const unsigned yi0 = CellOf(floorY[0]), yi1 = CellOf(floorY[1]);
    const std::size_t a0 = p[xi0] + yi0, b0 = p[xi0 + 1] + yi0;
    const std::size_t a1 = p[xi1] + yi1, b1 = p[xi1 + 1] + yi1;
    const unsigned h00[2] = {p[a0] & 7u, p[a1] & 7u}, h10[2] = {p[b0] & 7u, p[b1] & 7u};
    const unsigned h01[2] = {p[a0 + 1] & 7u, p[a1 + 1] & 7u}, h11[2] = {p[b0 + 1] & 7u, p[b1 + 1] & 7u};
    auto x = [](const unsigned (&h)[2]) { return Lane2{kGradX[h[0]], kGradX[h[1]]}; };
    auto y = [](const unsigned (&h)[2]) { return Lane2{kGradY[h[0]], kGradY[h[1]]}; };
    return {floorX, floorY, x(h00), x(h10), x(h01), x(h11), y(h00), y(h10), y(h01), y(h11)};
}

// Noise of two points, one per lane, from their cells' terms, with the very
// operations of Noise in its order, so each lane rounds as Noise does.
inline Lane2 PairNoise(const PerlinPairTerms& k, Lane2 x, Lane2 y) {
    const Lane2 dx = x - k.floorX, dy = y - k.floorY;
    const Lane2 dx1 = dx - 1.0, dy1 = dy - 1.0;
    const Lane2 u = dx * dx * dx * (dx * (dx * 6.0 - 15.0) + 10.0);
    const Lane2 v = dy * dy * dy * (dy * (dy * 6.0 - 15.0) + 10.0);
    const Lane2 g00 = k.gx00 * dx + k.gy00 * dy;
    const Lane2 g10 = k.gx10 * dx1 + k.gy10 * dy;
    const Lane2 g01 = k.gx01 * dx + k.gy01 * dy1;
    const Lane2 g11 = k.gx11 * dx1 + k.gy11 * dy1;
    const Lane2 l0 = g00 + u * (g10 - g00);
    const Lane2 l1 = g01 + u * (g11 - g01);
    const Lane2 n = l0 + v * (l1 - l0);
    return 0.5 + 0.5 * n;
}

// --- points four at a time, where there are 256-bit vectors ---

#if defined(__x86_64__) && defined(__GNUC__)
#define BRICKVALE_WIDE_NOISE 1

// A quad's kept fields, four doubles each: the floors, then the gradient factors.
enum QuadField { kFloorX, kFloorY, kGx00, kGx10, kGx01, kGx11, kGy00, kGy10, kGy01, kGy11, kQuadFields };

bool HasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The four-lane twin of PairNoise and PairTermsOf, written out in one body:
// its vectors must not cross a call into code built without AVX.
__attribute__((target("avx2"))) void EvaluateQuads(const Permutation& p, const double* x, const double* y, double* out,
                                                     std::size_t quads, double* kept) {
    using Lane4 = double __attribute__((vector_size(32)));
    for (std::size_t q = 0; q < quads; ++q) {
        double* f = kept + q * kQuadFields * 4;
        const Lane4 px = _mm256_loadu_pd(x + 4 * q), py = _mm256_loadu_pd(y + 4 * q);
        const Lane4 floorX = _mm256_floor_pd(px), floorY = _mm256_floor_pd(py);
        const Lane4 same = _mm256_and_pd(_mm256_cmp_pd(floorX, _mm256_loadu_pd(f + 4 * kFloorX), _CMP_EQ_OQ),
                                         _mm256_cmp_pd(floorY, _mm256_loadu_pd(f + 4 * kFloorY), _CMP_EQ_OQ));
        if (_mm256_movemask_pd(same) != 0xF) {
            const Lane4 limit = _mm256_set1_pd(kFitLimit), low = _mm256_set1_pd(-kFitLimit);
            const Lane4 fits = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(px, low, _CMP_GT_OQ), _mm256_cmp_pd(px, limit, _CMP_LT_OQ)),
                                             _mm256_and_pd(_mm256_cmp_pd(py, low, _CMP_GT_OQ), _mm256_cmp_pd(py, limit, _CMP_LT_OQ)));
            if (_mm256_movemask_pd(fits) != 0xF) {
                for (std::size_t i = 4 * q; i < 4 * q + 4; ++i) out[i] = Noise(p, x[i], y[i]);
                continue;
            }
            _mm256_storeu_pd(f + 4 * kFloorX, floorX);
            _mm256_storeu_pd(f + 4 * kFloorY, floorY);
            for (int lane = 0; lane < 4; ++lane) {
                const unsigned xi = CellOf(floorX[lane]), yi = CellOf(floorY[lane]);
                const std::size_t a = p[xi] + yi, b = p[xi + 1] + yi;
                const unsigned h00 = p[a] & 7u, h10 = p[b] & 7u, h01 = p[a + 1] & 7u, h11 = p[b + 1] & 7u;
                f[4 * kGx00 + lane] = kGradX[h00];
                f[4 * kGx10 + lane] = kGradX[h10];
                f[4 * kGx01 + lane] = kGradX[h01];
                f[4 * kGx11 + lane] = kGradX[h11];
                f[4 * kGy00 + lane] = kGradY[h00];
                f[4 * kGy10 + lane] = kGradY[h10];
                f[4 * kGy01 + lane] = kGradY[h01];
                f[4 * kGy11 + lane] = kGradY[h11];
            }
        }
        const Lane4 one = _mm256_set1_pd(1.0);
        const Lane4 dx = px - floorX, dy = py - floorY;
        const Lane4 dx1 = dx - one, dy1 = dy - one;
        const Lane4 u = dx * dx * dx * (dx * (dx * _mm256_set1_pd(6.0) - _mm256_set1_pd(15.0)) + _mm256_set1_pd(10.0));
        const Lane4 v = dy * dy * dy * (dy * (dy * _mm256_set1_pd(6.0) - _mm256_set1_pd(15.0)) + _mm256_set1_pd(10.0));
        const Lane4 g00 = _mm256_loadu_pd(f + 4 * kGx00) * dx + _mm256_loadu_pd(f + 4 * kGy00) * dy;
        const Lane4 g10 = _mm256_loadu_pd(f + 4 * kGx10) * dx1 + _mm256_loadu_pd(f + 4 * kGy10) * dy;
        const Lane4 g01 = _mm256_loadu_pd(f + 4 * kGx01) * dx + _mm256_loadu_pd(f + 4 * kGy01) * dy1;
        const Lane4 g11 = _mm256_loadu_pd(f + 4 * kGx11) * dx1 + _mm256_loadu_pd(f + 4 * kGy11) * dy1;
        const Lane4 l0 = g00 + u * (g10 - g00);
        const Lane4 l1 = g01 + u * (g11 - g01);
        const Lane4 half = _mm256_set1_pd(0.5);
        _mm256_storeu_pd(out + 4 * q, half + half * (l0 + v * (l1 - l0)));
    }
}
#else
bool HasWideVectors() { return false; }
#endif

// --- grids ---

// One coordinate of a grid axis: its lattice cell and what Noise works out
// from it alone.
struct AxisPoint {
    unsigned cell = 0;  // lattice cell & 255
    double d = 0.0, d1 = 0.0, fade = 0.0;
};

inline AxisPoint AxisOf(double v) {
    const std::int64_t i = FloorToInt(v);
    const double d = v - static_cast<double>(i);
    return {static_cast<unsigned>(i & 255), d, d - 1.0, Fade(d)};
}

// The gradients of one lattice cell's four corners on one grid row: the
// factors of the x distances and the finished y products.
struct CellTerms {
    double gx00, gx10, gx01, gx11;
    double gy00, gy10, gy01, gy11;
};

inline CellTerms TermsOf(const Permutation& p, unsigned xCell, const AxisPoint& y) {
    const std::size_t a = p[xCell] + y.cell;
    const std::size_t b = p[xCell + 1] + y.cell;
    const unsigned h00 = p[a] & 7u, h10 = p[b] & 7u, h01 = p[a + 1] & 7u, h11 = p[b + 1] & 7u;
    return {kGradX[h00],      kGradX[h10],      kGradX[h01],       kGradX[h11],
            kGradY[h00] * y.d, kGradY[h10] * y.d, kGradY[h01] * y.d1, kGradY[h11] * y.d1};
}

// The rest of Noise for a point or a vector of points (T), with the very
// operations of Noise in its order, so every lane rounds as Noise does.
template <class T, class Terms>
inline T Blend(T dx, T dx1, T u, const Terms& k, double v) {
    const T g00 = k.gx00 * dx + k.gy00;
    const T g10 = k.gx10 * dx1 + k.gy10;
    const T g01 = k.gx01 * dx + k.gy01;
    const T g11 = k.gx11 * dx1 + k.gy11;
    const T l0 = g00 + u * (g10 - g00);
    const T l1 = g01 + u * (g11 - g01);
    const T n = l0 + v * (l1 - l0);
    return 0.5 + 0.5 * n;
}

constexpr std::size_t kTile = 16;  // grid points along x worked on together

constexpr std::size_t kPairs = kTile / 2;

// Terms that differ between the two lanes of a pair (a cell edge between them).
struct PairTerms {
    Lane2 gx00, gx10, gx01, gx11;
    Lane2 gy00, gy10, gy01, gy11;
};

inline PairTerms PairOf(const CellTerms& a, const CellTerms& b) {
    return {Lane2{a.gx00, b.gx00}, Lane2{a.gx10, b.gx10}, Lane2{a.gx01, b.gx01}, Lane2{a.gx11, b.gx11},
            Lane2{a.gy00, b.gy00}, Lane2{a.gy10, b.gy10}, Lane2{a.gy01, b.gy01}, Lane2{a.gy11, b.gy11}};
}

}  // namespace

double Perlin2D(double x, double y) { return Noise(Table(), x, y); }

void Perlin2DMany(std::span<const double> x, std::span<const double> y, std::span<double> out) {
    const Permutation& p = Table();
    std::size_t i = 0;
    for (; i + 2 <= out.size(); i += 2) {
        const Lane2 px{x[i], x[i + 1]}, py{y[i], y[i + 1]};
        if (PairFits(px, py)) {
            const Lane2 n = PairNoise(PairTermsOf(p, FloorOf(px), FloorOf(py)), px, py);
            std::memcpy(&out[i], &n, sizeof n);
        } else {
            out[i] = Noise(p, x[i], y[i]);
            out[i + 1] = Noise(p, x[i + 1], y[i + 1]);
        }
    }
    for (; i < out.size(); ++i) out[i] = Noise(p, x[i], y[i]);
}

PerlinPoints::PerlinPoints(bool allowWideVectors) : _wide(allowWideVectors && HasWideVectors()) {}

void PerlinPoints::Evaluate(std::span<const double> x, std::span<const double> y, std::span<double> out) {
    std::size_t done = 0;
#if defined(BRICKVALE_WIDE_NOISE)
    if (_wide) {
        const std::size_t quads = out.size() / 4;
        if (_quads.size() < quads * kQuadFields * 4) _quads.assign(quads * kQuadFields * 4, std::numeric_limits<double>::quiet_NaN());
        EvaluateQuads(Table(), x.data(), y.data(), out.data(), quads, _quads.data());
        done = 4 * quads;
    }
#endif
    // Apart, so that a column's points in whole quads pay nothing for them.
    if (done < out.size()) EvaluatePairs(x, y, out, done);
}

void PerlinPoints::EvaluatePairs(std::span<const double> x, std::span<const double> y, std::span<double> out, std::size_t done) {
    const Permutation& p = Table();
    const std::size_t pairs = (out.size() - done) / 2;
    if (_pairs.size() < pairs) _pairs.resize(pairs);
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::size_t i = done + 2 * k;
        PerlinPairTerms& terms = _pairs[k];
        Lane2 px, py;
        std::memcpy(&px, &x[i], sizeof px);
        std::memcpy(&py, &y[i], sizeof py);
        // Kept cells always fit, and a point that does not fit never floors
        // onto one of them, so the check is needed only for new cells.
        const Lane2 floorX = FloorOf(px), floorY = FloorOf(py);
        if (!Same(floorX, terms.floorX) || !Same(floorY, terms.floorY)) {
            if (!PairFits(px, py)) {
                out[i] = Noise(p, x[i], y[i]);
                out[i + 1] = Noise(p, x[i + 1], y[i + 1]);
                continue;
            }
            terms = PairTermsOf(p, floorX, floorY);
        }
        const Lane2 n = PairNoise(terms, px, py);
        std::memcpy(&out[i], &n, sizeof n);
    }
    for (std::size_t i = done + 2 * pairs; i < out.size(); ++i) out[i] = Noise(p, x[i], y[i]);
}

void Perlin2DGrid(std::span<const double> xs, std::span<const double> ys, std::span<double> out) {
    const Permutation& p = Table();
    const std::size_t width = xs.size();
    std::array<AxisPoint, kTile> xa;
    std::array<std::size_t, kTile> runOf;  // lane -> its run of lanes in one lattice cell
    std::array<unsigned, kTile> runCell;
    std::array<CellTerms, kTile> terms;
    for (std::size_t x0 = 0; x0 < width; x0 += kTile) {
        const std::size_t w = std::min(kTile, width - x0);
        std::size_t runs = 0;
        for (std::size_t i = 0; i < kTile; ++i) {
            xa[i] = AxisOf(xs[x0 + std::min(i, w - 1)]);  // lanes past the end repeat the last point
            if (i == 0 || xa[i].cell != xa[i - 1].cell) runCell[runs++] = xa[i].cell;
            runOf[i] = runs - 1;
        }
        std::array<Lane2, kPairs> dx, dx1, u, n;
        for (std::size_t k = 0; k < kPairs; ++k) {
            const AxisPoint& a = xa[2 * k];
            const AxisPoint& b = xa[2 * k + 1];
            dx[k] = Lane2{a.d, b.d};
            dx1[k] = Lane2{a.d1, b.d1};
            u[k] = Lane2{a.fade, b.fade};
        }
        for (std::size_t j = 0; j < ys.size(); ++j) {
            const AxisPoint y = AxisOf(ys[j]);
            for (std::size_t r = 0; r < runs; ++r) terms[r] = TermsOf(p, runCell[r], y);
            if (runs == 1) {
                // The whole row in one lattice cell: the same terms for every lane.
                const PairTerms k = PairOf(terms[0], terms[0]);
                for (std::size_t i = 0; i < kPairs; ++i) n[i] = Blend(dx[i], dx1[i], u[i], k, y.fade);
            } else {
                for (std::size_t i = 0; i < kPairs; ++i)
                    n[i] = Blend(dx[i], dx1[i], u[i], PairOf(terms[runOf[2 * i]], terms[runOf[2 * i + 1]]), y.fade);
            }
            double* to = out.data() + j * width + x0;
            if (w == kTile) std::memcpy(to, n.data(), kTile * sizeof(double));
            else std::memcpy(to, n.data(), w * sizeof(double));
        }
    }
}

}  // namespace Brickvale
