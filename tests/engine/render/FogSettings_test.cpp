/*
 * Checks how fog distance and fall-off become shader parameters, and the fog amount they give.
 * Amount takes a squared distance, so the tests square theirs first.
 */
#include <gtest/gtest.h>

#include "engine/render/WorldStyle.h"

namespace Engine {
namespace {

TEST(FogSettings, ParametersAreFallOffSquaredAndTheRestOfTheDistanceSquared) {
    struct Case {
        float Distance, FallOff;
    };
    // For 800 and 0.5 the fall-off point is 400, giving x = 160000 and y = 640000 - 160000 =
    // 480000. A fall-off of 0 starts the fade at the camera.
    for (const Case c : {Case{800, 0.5f}, Case{250, 0.3f}, Case{150, 0.9f}, Case{800, 0.0f}}) {
        const FogSettings fog = FogSettings::FromFallOff(c.Distance, c.FallOff);
        const float f = c.FallOff * c.Distance;
        EXPECT_FLOAT_EQ(fog.Parameters.x, f * f);
        EXPECT_FLOAT_EQ(fog.Parameters.y, c.Distance * c.Distance - f * f);
        EXPECT_EQ(fog.Parameters.z, 0.0f);
        EXPECT_EQ(fog.Parameters.w, 0.0f);
        EXPECT_FLOAT_EQ(fog.Amount(f * f * 0.99f), 0.0f) << "clear before the fall-off point";
        EXPECT_FLOAT_EQ(fog.Amount(c.Distance * c.Distance), 1.0f) << "full at the fog distance";
        EXPECT_FLOAT_EQ(fog.Amount(4.0f * c.Distance * c.Distance), 1.0f);
    }
}

TEST(FogSettings, DisabledOrDegenerateFogIsClear) {
    FogSettings fog = FogSettings::FromFallOff(100, 0.5f);
    fog.Enabled = false;
    EXPECT_EQ(fog.Amount(1e6f), 0.0f);
    // A fall-off of 1 makes the second parameter 10000 - 10000 = 0.
    EXPECT_EQ(FogSettings::FromFallOff(100, 1.0f).Amount(1e6f), 0.0f) << "no range to fade over";
}

}  // namespace
}  // namespace Engine
