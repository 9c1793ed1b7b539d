#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/world/PerlinNoise.h"
#include "game/world/SeededRandom.h"
#include "game/world/WorldRandom.h"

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

TEST(WorldRandom, IsFixedPerCellAndChannelAndBelowOne) {
    const WorldRandom a(99), b(99), other(100);
    EXPECT_EQ(a.At(3, -4, 5), b.At(3, -4, 5));
    EXPECT_NE(a.At(3, -4, 5), other.At(3, -4, 5));
    EXPECT_NE(a.At(3, -4, 5), a.At(3, -4, 5, 1));
    EXPECT_NE(a.At(3, -4, 5), a.At(4, -4, 5));
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float v = a.At(i, i * 7, -i);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000.0, 0.5, 0.02);
    WorldRandomSequence first(a, 1, 2, 3), again(a, 1, 2, 3);
    const float f1 = first.Next();
    EXPECT_EQ(f1, again.Next());
    EXPECT_NE(f1, first.Next());
}

}  // namespace
}  // namespace Brickvale
