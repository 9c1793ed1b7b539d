#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/world/Curve.h"

namespace Brickvale {
namespace {

TEST(Curve, EvaluatesCubicHermiteBetweenKeysAndHoldsOutside) {
    // Linear tangents reproduce a straight line; flat ones give smoothstep.
    const Curve line({{0.0f, 0.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 1.0f}});
    const Curve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f}});
    const Curve steps({{0.0f, 1.0f}, {1.0f, 3.0f}, {2.0f, -1.0f}});
    struct Case {
        const Curve* curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {&line, 0.5f, 0.5f},  {&line, 1.5f, 1.5f},   {&line, -4.0f, 0.0f},  {&line, 9.0f, 2.0f},
        {&ease, 0.5f, 5.0f},  {&ease, 0.25f, 1.5625f}, {&ease, 1.0f, 10.0f},
        {&steps, 1.0f, 3.0f}, {&steps, 1.5f, 1.0f},  {&steps, 0.0f, 1.0f},  {&steps, 2.5f, -1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.time;
}

TEST(Curve, TangentsShapeTheSpanBetweenKeys) {
    const Curve rising({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 4.0f, 0.0f}});
    // h10·out + h11·in at s = 0.5: 0.125·4 − 0.125·4 = 0; at 0.25: 0.140625·4 − 0.046875·4.
    EXPECT_NEAR(rising.Evaluate(0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(rising.Evaluate(0.25f), 0.375f, 1e-5f);
}

TEST(Curve, EmptyAndSingleKeyCurvesAreConstant) {
    EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
    const Curve one({{0.5f, 7.0f, 3.0f, 3.0f}});
    for (float t : {-1.0f, 0.5f, 2.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

// The span of a time is found by counting the keys at or before it: keys
// bunched close together, wide gaps, more inner keys than one vector holds,
// the keys themselves (where the later span starts) and the ends must all
// land in the right span.
TEST(Curve, EveryTimeFindsItsOwnSpan) {
    std::vector<Keyframe> keys;
    for (float t : {0.0f, 0.001f, 0.0015f, 0.002f, 0.3f, 0.31f, 0.9f, 5.0f, 5.0001f, 7.0f}) {
        const float i = static_cast<float>(keys.size());
        keys.push_back({t, std::fmod(i * 7.0f, 11.0f), std::fmod(i, 5.0f) - 2.0f, std::fmod(i, 4.0f)});
    }
    const Curve curve(keys);
    // The Hermite span between keys k and k + 1, evaluated as the curve does.
    auto inSpan = [&](std::size_t k, float time) {
        const Keyframe& k0 = keys[k];
        const Keyframe& k1 = keys[k + 1];
        const float dt = k1.Time - k0.Time;
        const float s = (time - k0.Time) / dt;
        const float s2 = s * s;
        const float s3 = s2 * s;
        return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.Value + (s3 - 2.0f * s2 + s) * dt * k0.OutTangent +
               (-2.0f * s3 + 3.0f * s2) * k1.Value + (s3 - s2) * dt * k1.InTangent;
    };
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        const float from = keys[k].Time, to = keys[k + 1].Time;
        for (float t : {std::nextafter(from, to), from + 0.25f * (to - from), 0.5f * (from + to), std::nextafter(to, from)})
            EXPECT_EQ(curve.Evaluate(t), inSpan(k, t)) << "time " << t << " in span " << k;
        if (k > 0) {
            EXPECT_EQ(curve.Evaluate(from), keys[k].Value) << "key " << k;
        }
    }
    EXPECT_EQ(curve.Evaluate(-1.0f), keys.front().Value);
    EXPECT_EQ(curve.Evaluate(7.0f), keys.back().Value);
    // A time that is no number lands in a span instead of past the keys.
    EXPECT_TRUE(std::isnan(curve.Evaluate(std::nanf(""))));
}

// Many times at once give each time its own value bit for bit: inside the
// keys, on them, outside both ends, no number, and a count not a multiple of four.
TEST(Curve, ManyTimesAtOnceGiveEachTimesOwnValue) {
    const Curve curve({{0.1f, 3.0f, 1.0f, -2.0f}, {0.35f, -1.0f, 0.5f, 0.5f}, {0.4f, 7.0f, 9.0f, 9.0f}, {0.9f, 2.0f, 0.0f, 0.0f}});
    std::vector<float> times;
    for (int i = 0; i <= 120; ++i) times.push_back(-0.05f + 0.01f * static_cast<float>(i));
    for (float t : {0.1f, 0.35f, 0.4f, 0.9f, std::nanf(""), -1e30f, 1e30f}) times.push_back(t);
    std::vector<float> many(times.size());
    curve.EvaluateMany(times, many);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float one = curve.Evaluate(times[i]);
        if (std::isnan(one)) {
            EXPECT_TRUE(std::isnan(many[i])) << "time " << times[i];
        } else {
            EXPECT_EQ(many[i], one) << "time " << times[i];
        }
    }
    const Curve flat({{0.5f, 4.0f}});
    std::vector<float> flatOut(times.size());
    flat.EvaluateMany(times, flatOut);
    for (float v : flatOut) EXPECT_EQ(v, 4.0f);
}

}  // namespace
}  // namespace Brickvale
