/*
 * Checks that scene components, 2D draw lists and the screenshot path end up in the right pixels.
 * The RenderFixture tests change the scene or the renderer, call RenderFrames and then read pixels
 * back with At or AtWorld, often against a frame taken earlier in the same test. The
 * ScreenshotCommand tests go through RunGame with a command line and judge it by its return code
 * and by the files it leaves in a temporary directory.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/src/RunGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Markers.h"
#include "tests/gl/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace Engine::Testing {
namespace {

TEST_F(RenderFixture, SceneMarkersDrawWhileTheirObjectIsActive) {
    BuildLandscape();
    _grid.Set({0, 4, 8}, Stone);
    Upload();
    RenderFrames();
    const glm::vec3 edge{0.5f, 5.0f, 8.0f};
    // Has to be read before the marker exists: the last check compares the switched-off state with
    // it.
    const Pixel plain = AtWorld(edge);

    GameObject& cube = _runtime->ActiveScene().CreateObject("Highlight");
    // The centre of the stone cell {0, 4, 8}, half a block further on each axis. The sampled point
    // is the middle of that cell's top edge at z = 8.
    cube.GetTransform().SetPosition({0.5f, 4.5f, 8.5f});
    auto& marker = cube.AddComponent<BoxMarker>();
    marker.Color = {1.0f, 0.9f, 0.2f, 1.0f};
    marker.EdgeWidth = 10.0f;
    RenderFrames();
    const glm::vec3 s = ScreenOf(edge);
    // Rows count downwards, so two pixels more lands inside the edge band of width 10 and not on
    // the block's outline against the background.
    const Pixel lit = At(static_cast<int>(s.x), static_cast<int>(s.y) + 2);
    // The marker colour is about 255, 230, 51 in bytes, and the limits leave some room round it.
    EXPECT_TRUE(lit.r > 220 && lit.g > 200 && lit.b < 90) << lit.r << "," << lit.g << "," << lit.b;

    cube.SetActive(false);
    RenderFrames();
    EXPECT_LT(AtWorld(edge).DistanceTo(plain), 20);
}

TEST_F(RenderFixture, FireworksLightUpTheSky) {
    RenderFrames();
    // Adds up every second pixel of the upper half in both directions: 240 columns by 68 rows,
    // 16320 samples of the latest frame.
    const auto brightness = [&] {
        long total = 0;
        for (int y = 0; y < kHeight / 2; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                const Pixel p = At(x, y);
                total += p.r + p.g + p.b;
            }
        return total;
    };
    const long before = brightness();
    GameObject& effect = _runtime->ActiveScene().CreateObject("Firework");
    effect.GetTransform().SetPosition({0.5f, 6.0f, 20.0f});
    // Kept inactive while the component is added, so Effect is already set to Fireworks when the
    // object is switched on.
    effect.SetActive(false);
    effect.AddComponent<ParticleEffect>().Effect = ParticleEffect::Kind::Fireworks;
    effect.SetActive(true);  // switched on: it plays
    RenderFrames(70);
    SaveForInspection("fireworks");
    // A gain of 2000 over 16320 samples is small on average, so a few bright sparks are enough to
    // pass.
    EXPECT_GT(brightness(), before + 2000);
}

TEST_F(RenderFixture, OverlayDrawsTexturedClippedQuadsOverTheWorld) {
    // Two rows of two RGBA texels: red, blue, then blue, red.
    const std::uint8_t checker[] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255};
    const TextureId texture = _renderer->CreateTexture(2, 2, TextureFormat::RGBA8, checker, false);
    DrawList2D list;
    list.AddRect(20, 20, 60, 60, 0xffffffff);    // the checker texture
    list.AddRect(100, 20, 200, 60, 0xff00ff00);  // green, clipped to its left half
    // Each rectangle takes six indices, so the first command covers indices 0 to 5 and the second
    // starts at 6.
    DrawCommand2D textured{texture, 0, 6};
    DrawCommand2D clipped{kWhiteTexture, 6, 6};
    clipped.clip = true;
    clipped.clipX = 100;
    clipped.clipY = 20;
    clipped.clipW = 50;
    clipped.clipH = 40;
    list.commands = {textured, clipped};
    _renderer->SubmitOverlay(list);
    RenderFrames();
    // The quad is 40 pixels wide, 20 for each texel, so x = 30 and x = 50 hit the middles of the
    // two top texels.
    const Pixel topLeft = At(30, 30), topRight = At(50, 30);
    EXPECT_TRUE(topLeft.r > 240 && topLeft.b < 20) << "red texel";
    EXPECT_TRUE(topRight.b > 240 && topRight.r < 20) << "blue texel";
    // The clip spans x from 100 to 150. The second point lies in the quad but beyond the clip.
    const Pixel inside = At(120, 40), outside = At(180, 40);
    EXPECT_TRUE(inside.g > 240 && inside.r < 20);
    EXPECT_FALSE(outside.g > 240 && outside.r < 20) << "scissored away";
}

TEST_F(RenderFixture, ScreenshotFileHoldsTheFrame) {
    BuildLandscape();
    Upload();
    RenderFrames();
    Brickvale::Testing::TempDir dir;
    // The test does not make the shots folder, so SaveScreenshot has to.
    const auto file = dir.Path() / "shots" / "frame.png";
    ASSERT_TRUE(_renderer->SaveScreenshot(file));
    int w = 0, h = 0, n = 0;
    // Four channels are asked for so the decoded bytes line up with the RGBA data in _pixels.
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, _pixelWidth);
    EXPECT_EQ(h, _pixelHeight);
    // Compares byte for byte, which works because no frame is rendered between the capture and the
    // save. A flipped row order would fail here too.
    EXPECT_TRUE(std::equal(png, png + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, _pixels.begin()));
    stbi_image_free(png);
    // A folder that cannot be made (a file is in the way) is refused, not crashed on.
    std::ofstream(dir.Path() / "blocker") << "x";
    EXPECT_FALSE(_renderer->SaveScreenshot(dir.Path() / "blocker" / "frame.png"));
}

TEST(ScreenshotCommand, HeadlessRunWritesTheRequestedFrame) {
    Brickvale::Testing::TempDir dir;
    const std::string file = (dir.Path() / "world.png").string();
    const std::string data = (dir.Path() / "data").string();
    const char* argv[] = {"brickvale", "--headless", "--scene", "WorldPcTest", "--size", "320x180",
                          "--data-dir", data.c_str(), "--screenshot", file.c_str(), "--frame", "3"};
    EXPECT_EQ(Brickvale::App::RunGame(static_cast<int>(std::size(argv)), argv), 0);
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 320);
    // Row 2, middle column, blue byte: with w = 320 that is (640 + 160) * 4 + 2 = 3202.
    EXPECT_EQ(h, 180);
    // Sky at the top of the overview.
    EXPECT_GT(png[(2 * w + w / 2) * 4 + 2], 150);
    stbi_image_free(png);
}

TEST(ScreenshotCommand, RunEndingBeforeTheFrameFails) {
    Brickvale::Testing::TempDir dir;
    const std::string file = (dir.Path() / "late.png").string();
    const std::string data = (dir.Path() / "data").string();
    const char* argv[] = {"brickvale", "--headless", "--scene", "WorldPcTest", "--size", "320x180", "--frames", "2",
                          "--data-dir", data.c_str(), "--screenshot", file.c_str(), "--frame", "10"};
    // Two frames are run but frame 10 is wanted, so the command must report failure and leave no
    // file behind.
    EXPECT_EQ(Brickvale::App::RunGame(static_cast<int>(std::size(argv)), argv), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// With a screenshot asked for, a headless run still advances 1/60 s per frame:
// the menu's 4 s waiting panel is gone at frame 300 however fast frames draw,
// so a scripted click there starts the game.
TEST(ScreenshotCommand, HeadlessTimeStaysOnTheFixedStep) {
    Brickvale::Testing::TempDir dir;
    const std::string file = (dir.Path() / "menu.png").string();
    const std::string data = (dir.Path() / "data").string();
    const std::string script = (dir.Path() / "play.json").string();
    const std::string report = (dir.Path() / "r.json").string();
    // The 4 s panel lasts 240 frames at 1/60 s, so a click from frame 301 falls after it. The
    // release at 303 leaves 36 more frames for the scene to change.
    std::ofstream(script) << R"([{"frame": 300, "type": "mouse_move", "x": 160, "y": 121},
        {"frame": 301, "type": "mouse_down", "button": "left", "x": 160, "y": 121},
        {"frame": 303, "type": "mouse_up", "button": "left", "x": 160, "y": 121}])";
    const char* argv[] = {"brickvale", "--headless", "--size", "320x180", "--frames", "340", "--data-dir",
                          data.c_str(), "--script", script.c_str(), "--report", report.c_str(), "--screenshot",
                          file.c_str(), "--frame", "339"};
    ASSERT_EQ(Brickvale::App::RunGame(static_cast<int>(std::size(argv)), argv), 0);
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in);
    EXPECT_NE(r["scene"], "Menu") << "the click on play landed after the waiting panel";
}

}  // namespace
}  // namespace Engine::Testing
