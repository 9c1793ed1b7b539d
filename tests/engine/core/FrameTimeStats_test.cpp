#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/FrameTimeStats.h"

namespace Engine {
namespace {

double ExactPercentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double rank = p * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(rank);
    const auto hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (rank - static_cast<double>(lo));
}

TEST(FrameTimeStats, NoFramesGiveZeros) {
    const FrameTimeStats stats;
    EXPECT_EQ(stats.Count(), 0u);
    EXPECT_EQ(stats.Percentile(0.5), 0.0);
    EXPECT_EQ(stats.Max(), 0.0);
}

// Ordinary frames, a few hitches and one stall far past the finest steps:
// the summary's quantiles land within a step of the exact ones.
TEST(FrameTimeStats, QuantilesMatchTheExactOnesWithinAStep) {
    std::mt19937 random(7);
    std::lognormal_distribution<double> frame(std::log(6.0), 0.3);
    std::vector<double> all;
    FrameTimeStats stats;
    for (int i = 0; i < 200000; ++i) {
        double ms = frame(random);
        if (i % 997 == 0) ms = 140.0 + i % 50;  // a hitch past the fine steps
        if (i == 12345) ms = 25000.0;           // a stall past every step
        all.push_back(ms);
        stats.Add(ms);
    }
    EXPECT_EQ(stats.Count(), all.size());
    EXPECT_DOUBLE_EQ(stats.Max(), 25000.0);
    struct Case {
        double p, tolerance;
    };
    for (const Case c : {Case{0.0, 0.01}, Case{0.5, 0.01}, Case{0.9, 0.01}, Case{0.99, 0.02}, Case{0.999, 1.0}}) {
        SCOPED_TRACE(c.p);
        EXPECT_NEAR(stats.Percentile(c.p), ExactPercentile(all, c.p), c.tolerance);
    }
    EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 25000.0);
}

TEST(FrameTimeStats, OneFrameIsEveryQuantileAndOddTimesAreKeptOut) {
    FrameTimeStats stats;
    stats.Add(16.666);
    stats.Add(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(stats.Count(), 1u);
    for (double p : {0.0, 0.5, 0.99, 1.0}) EXPECT_NEAR(stats.Percentile(p), 16.666, 0.01) << p;
    stats.Add(-1.0);  // a clock stepping back counts as an instant frame
    EXPECT_EQ(stats.Count(), 2u);
    EXPECT_NEAR(stats.Percentile(0.0), 0.0, 0.01);
}

}  // namespace
}  // namespace Engine
