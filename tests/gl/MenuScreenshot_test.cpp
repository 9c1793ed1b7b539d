/*
 * Starts the menu scene in an offscreen window, steps it until the title and the play button are
 * up, and saves one screenshot. The checks then ask the running scene where the title and the
 * button lie and measure which share of those pixels has the expected colours. Positions come from
 * the live layout and not from fixed numbers, so the picture has to be taken before anything moves
 * on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/src/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/screens/UIReport.h"
#include "game/ui/MenuUIManager.h"
#include "tests/gl/PngImage.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

using Pixels = Testing::PngImage;

// An unreadable file gives width 0, which the size assert in the test catches before a pixel is
// sampled.
Pixels Load(const std::filesystem::path& file) { return Testing::LoadPng(file); }

// Counts pixels of a window rectangle that pass a test.
template <typename Fn>
double Share(const Pixels& image, glm::vec4 rect, Fn&& test) {
    // The rectangle is x, y, width, height. Its edges are cut to whole pixels and the far one is
    // left out: x 10.6 with width 5.2 covers columns 10 to 14. Pixels off the image count neither
    // as hits nor in the total, and a rectangle with none on it gives 0.
    int hits = 0, total = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            ++total;
            hits += test(image.At(x, y)) ? 1 : 0;
        }
    }
    return total ? static_cast<double>(hits) / total : 0.0;
}

TEST(MenuScreenshot, DrawsTheTitleAndThePlayButton) {
    Testing::TempDir data;
    const auto shot = data.Path() / "menu.png";
    App::AppOptions options;
    options.Headless = true;
    options.Scene = "Menu";
    options.DataDir = data.Path();
    options.Screenshot = shot;  // an offscreen GL window
    std::unique_ptr<App::GameHost> host;
    try {
        host = std::make_unique<App::GameHost>(options);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen GL here: " << e.what();
    }
    Engine::Scene& scene = host->Runtime().ActiveScene();
    auto* menu = scene.FindObjectOfType<MenuUIManager>(true);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 40; ++i) host->Step();  // the title has popped in
    menu->_initPanelWait->SetActive(false);   // what the 4 s wait does
    // One more frame, so that the screenshot shows the menu without the waiting panel.
    host->Step();
    ASSERT_TRUE(host->SaveScreenshot(shot));
    const Pixels image = Load(shot);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // The title: white strokes with a dark outline over the sky.
    Engine::GameObject* name = scene.Find("Name");
    ASSERT_NE(name, nullptr);
    auto* canvas = name->GetComponentInParent<Engine::Canvas>();
    const Engine::Rect2D title = name->GetComponent<Engine::RectTransform>()->WindowBounds(*canvas);
    const glm::vec4 titleRect{title.Min.x, title.Min.y, title.Size.x, title.Size.y};
    const double white = Share(image, titleRect, [](glm::ivec3 c) { return c.r > 235 && c.g > 235 && c.b > 235; });
    const double outline = Share(image, titleRect, [](glm::ivec3 c) { return c.r < 80 && c.g < 100 && c.b < 120; });
    EXPECT_GT(white, 0.04) << "title strokes";
    EXPECT_GT(outline, 0.02) << "title outline";

    // The play button where the report says it is: mostly green.
    const auto ui = UIReport::Describe(host->Runtime());
    // The index 0 below stands for the play button just because it is the sole widget reported.
    ASSERT_EQ(ui["widgets"].size(), 1u);
    const auto& r = ui["widgets"][0]["rect"];
    const glm::vec4 buttonRect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    // White label pixels have no lead in green and count against this share, so the limit of one
    // half leaves room for them.
    const double green = Share(image, buttonRect, [](glm::ivec3 c) { return c.g > c.r + 60 && c.g > c.b + 40; });
    EXPECT_GT(green, 0.5) << "button face";
    const double label = Share(image, buttonRect, [](glm::ivec3 c) { return c.r > 235 && c.g > 235 && c.b > 235; });
    EXPECT_GT(label, 0.03) << "button label";

    // Sky in the top corner, away from the clouds.
    const glm::ivec3 sky = image.At(640, 5);
    EXPECT_GT(sky.b, 200);
    EXPECT_LT(sky.r, 140);
}

}  // namespace
}  // namespace Brickvale
