/*
 * Counts frame times in a histogram of fixed size and reads percentiles back from it. Add picks a
 * bin through BinOf; Percentile walks the counts to the bin holding the wanted rank, then
 * LowerEdge and Width turn that bin back into milliseconds. All three helpers must agree on the
 * layout: fine bins, coarse bins, then one overflow bin.
 */
#include "engine/core/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr std::size_t FineBins = 10000;   // FineLimitMs / FineStepMs
constexpr std::size_t CoarseBins = 9900;  // (CoarseLimitMs - FineLimitMs) / CoarseStepMs
}  // namespace

FrameTimeStats::FrameTimeStats() : _bins(FineBins + CoarseBins + 1, 0) {}

std::size_t FrameTimeStats::BinOf(double ms) {
    if (!(ms > 0.0)) return 0;  // also NaN
    // The cap keeps a quotient that rounds up at the limit out of the coarse bins. 16.675 ms lands
    // in bin 1667.
    if (ms < FineLimitMs) return std::min(FineBins - 1, static_cast<std::size_t>(ms / FineStepMs));
    if (ms < CoarseLimitMs)
        return FineBins + std::min(CoarseBins - 1, static_cast<std::size_t>((ms - FineLimitMs) / CoarseStepMs));
    return FineBins + CoarseBins;  // every longer frame
}

double FrameTimeStats::LowerEdge(std::size_t bin) {
    if (bin < FineBins) return static_cast<double>(bin) * FineStepMs;
    return FineLimitMs + static_cast<double>(bin - FineBins) * CoarseStepMs;
}

double FrameTimeStats::Width(std::size_t bin) {
    if (bin < FineBins) return FineStepMs;
    if (bin < FineBins + CoarseBins) return CoarseStepMs;
    return 0.0;
}

void FrameTimeStats::Add(double ms) {
    if (std::isnan(ms)) return;
    ++_bins[BinOf(ms)];
    if (_count == 0 || ms > _max) _max = ms;
    ++_count;
}

double FrameTimeStats::Percentile(double p) const {
    if (_count == 0) return 0.0;
    const double rank = std::clamp(p, 0.0, 1.0) * static_cast<double>(_count - 1);
    std::uint64_t before = 0;
    for (std::size_t bin = 0; bin < _bins.size(); ++bin) {
        const std::uint32_t in = _bins[bin];
        if (in == 0) continue;
        if (rank < static_cast<double>(before + in)) {
            // The overflow bin has no width to interpolate in, so the exact maximum answers for
            // it.
            if (bin == _bins.size() - 1) return _max;
            // Spread the step's frames evenly across it.
            const double within = (rank - static_cast<double>(before) + 0.5) / static_cast<double>(in);
            // Two frames in bin 1667 at p = 0.5 give rank 0.5 and within 0.5, so 16.675 ms before
            // the cap at the longest frame.
            return std::min(_max, LowerEdge(bin) + Width(bin) * within);
        }
        before += in;
    }
    return _max;
}

}  // namespace Engine
