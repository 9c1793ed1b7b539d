#include <gtest/gtest.h>

#include "engine/render/GlFeatures.h"
#include "tests/gl/RenderFixture.h"

namespace Engine::Testing {
namespace {

bool IsSkyBlue(Pixel p) { return p.b > 150 && p.b > p.r + 20; }
bool IsGreen(Pixel p) { return p.g > p.r + 10 && p.g > p.b + 10; }

// The browser's kind of context: OpenGL ES 3.0, "#version 300 es" shaders,
// no multi-draw, and buffers that keep the type of their first bind.
class EsContextRender : public RenderFixture {
public:
    static void SetUpTestSuite() { OpenWindow(true); }
};

TEST_F(EsContextRender, TheLandscapeAndItsWaterDrawAsOnTheDesktop) {
    ASSERT_TRUE(GlFeatures::ContextIsEs());
    ASSERT_FALSE(GlFeatures::OfCurrentContext().MultiDraw) << "the draws go one range at a time";
    BuildLandscape();
    Upload();
    RenderFrames(2);
    SaveForInspection("landscape-es");

    EXPECT_TRUE(IsSkyBlue(At(kWidth / 2, 2))) << "top of the frame";
    const Pixel grass = AtWorld({-1.5f, 4.0f, 6.5f});
    EXPECT_TRUE(IsGreen(grass)) << grass.r << "," << grass.g << "," << grass.b;
    const Pixel water = AtWorld({6.5f, 3.9f, 9.0f});
    EXPECT_GT(water.b, water.r) << "water reads blue";
    EXPECT_GT(_renderer->LastFrameStats().ChunksDrawn, 0);
    EXPECT_GT(_renderer->LastFrameStats().Triangles, 1000u);
}

TEST_F(EsContextRender, ABlockPlacedLaterIsDrawnFromHigherInTheRegionBuffer) {
    BuildLandscape();
    Upload();
    RenderFrames();
    const glm::vec3 spot{-1.5f, 4.0f, 6.5f};
    const Pixel before = AtWorld(spot);
    // A stone block on the grass: its chunk goes up again, past the faces already there.
    _grid.Fill({-2, 4, 6}, {-2, 4, 6}, Stone);
    Upload();
    RenderFrames();
    const Pixel after = AtWorld(spot + glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_GT(before.DistanceTo(after), 60) << after.r << "," << after.g << "," << after.b;
    EXPECT_FALSE(IsGreen(after));
}

}  // namespace
}  // namespace Engine::Testing
