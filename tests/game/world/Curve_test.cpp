#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Brickvale
