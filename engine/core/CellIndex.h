#pragma once
#include <cmath>

namespace Engine {

// The largest cell index a conversion gives: far beyond anywhere a body can
// go, with room left for the neighbour arithmetic done on cells.
inline constexpr int MaxCellIndex = 1 << 30;

// floor(v) as an int for any value. A plain cast of NaN or of a value out of
// int's range is undefined: NaN gives 0, anything beyond the limit the limit.
inline int FloorToCellIndex(double v) {
    if (std::isnan(v)) return 0;
    if (v >= MaxCellIndex) return MaxCellIndex;
    if (v < 1.0 - MaxCellIndex) return -MaxCellIndex;
    // In range: a truncation and a step down for negative fractions
    // (std::floor is a library call on the default x86-64 target).
    const int t = static_cast<int>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}

// The same, truncated toward zero.
inline int TruncateToCellIndex(double v) { return FloorToCellIndex(std::isnan(v) ? 0.0 : std::trunc(v)); }

}  // namespace Engine
