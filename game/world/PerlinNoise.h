#pragma once

namespace Brickvale {

// Classic gradient noise on the integer lattice, mapped to 0..1 (0.5 at every
// lattice point). Fixed permutation, so the landscape is the same everywhere.
double Perlin2D(double x, double y);

}  // namespace Brickvale
