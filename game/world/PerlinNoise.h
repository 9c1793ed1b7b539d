#pragma once
#include <span>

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

}  // namespace Brickvale
