#pragma once
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "game/world/Lanes.h"

namespace Brickvale {

// Classic gradient noise on the integer lattice, mapped to 0..1 (0.5 at every
// lattice point). Fixed permutation, so the landscape is the same everywhere.
double Perlin2D(double x, double y);

// The same noise at many points at once, out[i] exactly Perlin2D(x[i], y[i]);
// two points go through each vector operation where the processor has them.
void Perlin2DMany(std::span<const double> x, std::span<const double> y, std::span<double> out);

// The same noise on a grid: out[j * xs.size() + i] is exactly Perlin2D(xs[i], ys[j]).
// The floor and fade of each coordinate are worked out once per axis, and the
// points of a row that share a lattice cell share its hashes, so a row costs
// little more than its arithmetic, which runs on vectors where there are any.
void Perlin2DGrid(std::span<const double> xs, std::span<const double> ys, std::span<double> out);

// The lattice cells of two points and their corners' gradient factors, lane by lane.
struct PerlinPairTerms {
    Lane2 floorX{std::numeric_limits<double>::quiet_NaN(), 0.0}, floorY{};
    Lane2 gx00{}, gx10{}, gx01{}, gx11{};
    Lane2 gy00{}, gy10{}, gy01{}, gy11{};
};

// Perlin2DMany for a fixed list of points asked again and again, each time a
// little further on (a column, then its neighbour): the hashes and gradients
// of each pair of points' lattice cells are kept while the pair stays in them.
// Where the processor has 256-bit vectors (AVX2, looked up at run time),
// four points share each operation; the results are the same either way.
class PerlinPoints {
public:
    explicit PerlinPoints(bool allowWideVectors = true);
    void Evaluate(std::span<const double> x, std::span<const double> y, std::span<double> out);
    [[nodiscard]] bool UsesWideVectors() const { return _wide; }

private:
    // Evaluate of the points from `done` on, two at a time.
    [[gnu::noinline]] void EvaluatePairs(std::span<const double> x, std::span<const double> y, std::span<double> out, std::size_t done);

    bool _wide = false;
    std::vector<PerlinPairTerms> _pairs;
    std::vector<double> _quads;  // per four points: their floors and gradient factors, field by field
};

}  // namespace Brickvale
