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

// A grid shares the floor, fade and hashes between its points: each point must
// still get exactly its own value, for rows wholly inside one lattice cell,
// rows crossing cell edges at every lane, odd widths, and far out.
TEST(PerlinNoise, AGridGivesEachPointsOwnValueBitForBit) {
    struct Axes {
        const char* name;
        double x0, xStep, y0, yStep;
        std::size_t width, height;
    };
    const Axes cases[] = {
        {"inside one cell", 12.1, 0.0003, -7.6, 0.0002, 16, 16},
        {"across a few edges", -3.3, 0.37, 250.5, 0.41, 16, 9},
        {"an edge at every lane", -20.0, 1.01, 3.0, 1.3, 16, 4},
        {"odd widths", 0.9, 0.05, -0.2, 0.07, 5, 3},
        {"more than one tile", -1.0, 0.0625, 1.0, 0.5, 37, 2},
        {"a single point", -0.0, 0.0, 255.999999, 0.0, 1, 1},
        {"far out", 3e9, 0.25, -1.5e12, 0.75, 16, 3},
    };
    for (const Axes& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs(c.width), ys(c.height), grid(c.width * c.height);
        for (std::size_t i = 0; i < c.width; ++i) xs[i] = c.x0 + c.xStep * static_cast<double>(i);
        for (std::size_t j = 0; j < c.height; ++j) ys[j] = c.y0 + c.yStep * static_cast<double>(j);
        Perlin2DGrid(xs, ys, grid);
        for (std::size_t j = 0; j < c.height; ++j)
            for (std::size_t i = 0; i < c.width; ++i) {
                const double one = Perlin2D(xs[i], ys[j]);
                const double& got = grid[j * c.width + i];
                ASSERT_EQ(std::memcmp(&one, &got, sizeof one), 0) << "point " << xs[i] << ", " << ys[j];
            }
    }
}

// The same list of points asked again and again, drifting a little each time
// (kept cells), jumping far (new cells), leaving the range an int32 holds and
// coming back: every answer is each point's own value, bit for bit.
TEST(PerlinNoise, PointsAskedAgainGiveEachPointsOwnValueBitForBit) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "four at a time where the processor can" : "two at a time");
        PerlinPoints points(wide);
        SeededRandom random(5);
        std::vector<double> x(13), y(13), got(13);  // an odd count leaves one point alone
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = (random.NextDouble() - 0.5) * 300.0;
            y[i] = (random.NextDouble() - 0.5) * 300.0;
        }
        for (int round = 0; round < 400; ++round) {
            for (std::size_t i = 0; i < x.size(); ++i) {
                x[i] += 0.013 * static_cast<double>(i + 1);
                y[i] -= 0.029;
            }
            if (round % 97 == 50) x[3] += 1e6;
            if (round == 200) x[4] = 3e12;       // beyond the int32 cells
            if (round == 201) x[4] = -0.5;       // and back, next to zero
            points.Evaluate(x, y, got);
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double one = Perlin2D(x[i], y[i]);
                ASSERT_EQ(std::memcmp(&one, &got[i], sizeof one), 0) << "round " << round << " point " << x[i] << ", " << y[i];
            }
        }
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
