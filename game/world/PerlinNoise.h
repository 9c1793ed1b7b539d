#pragma once
#include <span>

namespace Brickvale {

// Classic gradient noise on the integer lattice, mapped to 0..1 (0.5 at every
// lattice point). Fixed permutation, so the landscape is the same everywhere.
double Perlin2D(double x, double y);

// The same noise at many points at once, out[i] exactly Perlin2D(x[i], y[i]);
// two points go through each vector operation where the processor has them.
void Perlin2DMany(std::span<const double> x, std::span<const double> y, std::span<double> out);

}  // namespace Brickvale
