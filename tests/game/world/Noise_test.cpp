#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "game/world/PerlinNoise.h"
#include "game/world/SeededRandom.h"

namespace Brickvale {
namespace {

TEST(PerlinNoise, StaysWithinZeroToOneAndIsHalfOnTheLattice) {
    double low = 1.0, high = 0.0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const double v = Perlin2D(i * 0.173 - 17.0, j * 0.219 + 3000.0);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 1.0);
    // A real spread, not a flat field.
    EXPECT_LT(low, 0.2);
    EXPECT_GT(high, 0.8);
    for (double x : {-3.0, 0.0, 7.0, 12345.0}) EXPECT_DOUBLE_EQ(Perlin2D(x, 5.0), 0.5);
}

TEST(PerlinNoise, IsContinuous) {
    const double step = 1e-4;
    for (double x = -2.0; x < 2.0; x += 0.37) {
        EXPECT_NEAR(Perlin2D(x, 0.3), Perlin2D(x + step, 0.3), 1e-3) << x;
    }
}

TEST(PerlinNoise, ManyPointsAtOnceGiveEachPointsOwnValueBitForBit) {
    // Whole and negative lattice cells, their edges, far out, and beyond the
    // range the paired path takes (an odd count leaves one point alone).
    std::vector<double> x, y;
    SeededRandom random(77);
    for (int i = 0; i < 301; ++i) {
        const double scale = i % 5 == 0 ? 1e6 : i % 5 == 1 ? 3.0 : 400.0;
        x.push_back((random.NextDouble() - 0.5) * scale);
        y.push_back((random.NextDouble() - 0.5) * scale);
    }
    for (double v : {-2.0, -1.0, -0.0, 0.0, 1.0, -1e-300, 255.999999, 256.0, -256.0, 3e9, -3e9, 1.5e15})
        for (double w : {v, 0.25, -7.75}) {
            x.push_back(v);
            y.push_back(w);
            x.push_back(w);
            y.push_back(v);
        }
    std::vector<double> many(x.size());
    Perlin2DMany(x, y, many);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double one = Perlin2D(x[i], y[i]);
        EXPECT_EQ(std::memcmp(&one, &many[i], sizeof one), 0) << "point " << x[i] << ", " << y[i];
    }
}

TEST(SeededRandom, GivesTheSameSequenceOnEveryMachine) {
    // SplitMix64 from seed 1234; a different sequence moves every hill of every saved world.
    SeededRandom random(1234);
    EXPECT_EQ(random.Range(-100000, 100000), 11195);
    EXPECT_EQ(random.Range(-100000, 100000), -55036);
    EXPECT_EQ(random.Range(-100000, 100000), -2054);
}

TEST(SeededRandom, RangeKeepsWithinBoundsAndReachesBothEnds) {
    SeededRandom random(-7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random.Range(5, 5), 5);
}

}  // namespace
}  // namespace Brickvale
