#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// The cloud layer's density map, drawn by code: fractal value noise, one
// byte per texel (size x size, rows from the top), spread over the whole
// 0..255 range. The lattice of every octave wraps at the map's edges, so the
// map tiles without a seam.
std::vector<std::uint8_t> DrawCloudMap(int size, std::uint32_t seed);

}  // namespace Engine
