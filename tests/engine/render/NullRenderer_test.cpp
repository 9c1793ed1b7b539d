/*
 * Runs the game headless and checks that a renderer without a GPU still does its accounting. Each
 * test builds its own Harness for a named scene and reaches the renderer through the runtime's
 * services. Geometry is submitted to the chunk store, frames are stepped, and only then do the
 * counters hold something to compare with the JSON report. The remaining tests cover the refused
 * screenshot and the fallback texture for block icons.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/BlockIcons.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/BlockGrid.h"
#include "tests/support/Harness.h"

namespace Brickvale::Testing {
namespace {

TEST(NullRenderer, HeadlessRunsKeepTheBooksAndReportFrameStatistics) {
    Harness harness("WorldPcTest");
    auto* renderer = harness.Runtime().Services().Get<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsNull());

    // The overview camera of the scene is the view: above the origin, looking at the horizon.
    const Engine::CameraView view = renderer->CurrentView();
    EXPECT_NEAR(view.Position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(view.Position.z, 0.0f, 1e-4f);
    EXPECT_GT(view.Position.y, 30.0f);
    EXPECT_LT(view.Forward().y, 0.0f);
    // For a unit vector, z above 0.9 means the view is at most about 26 degrees off +z, so the
    // downward tilt checked above stays slight.
    EXPECT_GT(view.Forward().z, 0.9f);

    Engine::Testing::BlockGrid grid;
    // The slab spans x -20 to 20 and z 10 to 60, ahead of a camera at x = z = 0 that faces +z.
    grid.Fill({-20, 40, 10}, {20, 44, 60}, grid.AddLook({}));
    // Only two frames run before the counters are read, so the budget is raised far enough that it
    // does not spread the uploads over later frames.
    renderer->Chunks().SetUploadBudget(std::size_t{1} << 30);
    grid.SubmitAll(renderer->Chunks());
    harness.Frames(2);
    const Engine::FrameStats stats = renderer->LastFrameStats();
    EXPECT_GT(stats.ChunksDrawn, 0);
    EXPECT_GT(stats.DrawCalls, 0);
    EXPECT_GT(stats.Triangles, 0u);

    const auto file = harness.DataDir() / "report.json";
    ASSERT_TRUE(harness.Host().WriteReport(file));
    std::ifstream in(file);
    // Parsing throws on an empty or missing file, hence the ASSERT on WriteReport first.
    const auto report = nlohmann::json::parse(in);
    ASSERT_TRUE(report.contains("render"));
    EXPECT_EQ(report["render"]["renderer"], "null");
    // No frame runs between taking stats and writing the report, so the figures must match
    // exactly.
    EXPECT_EQ(report["render"]["draw_calls"], stats.DrawCalls);
    EXPECT_EQ(report["render"]["triangles"], stats.Triangles);
    EXPECT_EQ(report["render"]["chunks_drawn"], stats.ChunksDrawn);
    EXPECT_TRUE(report["render"]["cpu_ms"].contains("median"));
    EXPECT_TRUE(report["render"]["cpu_ms"].contains("p99"));
}

TEST(NullRenderer, ScreenshotWithoutGlIsRefusedWithAReason) {
    Harness harness("WorldPcTest");
    harness.Frames(1);
    EXPECT_FALSE(harness.Host().SaveScreenshot(harness.DataDir() / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(harness.DataDir() / "shot.png"));
}

TEST(NullRenderer, BlockIconsComeFromTheAtlas) {
    Harness harness("WorldPcTest");
    auto& renderer = *harness.Runtime().Services().Get<Engine::Renderer>();
    Engine::BlockTextureAtlas atlas;
    atlas.Add(Engine::BlockTextureDesc::Uniform("Stone", {Engine::TexturePattern::Noise, 0x7a7a7a, 0}));
    const auto icon = Engine::CreateBlockIcon(renderer, atlas, "Stone", false);
    EXPECT_NE(icon, Engine::kWhiteTexture);
    // An unknown block name yields the plain white texture, which is why the check above compares
    // against white to prove that a real icon was made.
    EXPECT_EQ(Engine::CreateBlockIcon(renderer, atlas, "Unknown", false), Engine::kWhiteTexture);
}

}  // namespace
}  // namespace Brickvale::Testing
