/*
 * Drives the menu and loading scenes through the test harness, advancing frames and reading either
 * the UI report or the live components. The play test takes the button's position from the report
 * and sends a real tap or click there, so the whole way from input to scene change is exercised.
 * The loading tests compare what the loader says with what the bar and text show, first during a
 * real load and then with progress values put in by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/UIReport.h"
#include "game/state/Loader.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MenuUIManager.h"
#include "tests/support/Harness.h"

namespace Brickvale {
namespace {

// Where a player would tap the widget the report names.
glm::vec2 CentreOf(Testing::Harness& game, const std::string& name) {
    const auto ui = UIReport::Describe(game.Runtime());
    for (const auto& w : ui["widgets"]) {
        if (w["name"] == name) {
            const auto& r = w["rect"];
            // The rect is x, y, width, height. With {540, 500, 200, 80} the centre is (540 + 100,
            // 500 + 40) = (640, 540).
            return {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
        }
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a point must still be
    // returned. The negative one lies outside the window.
    ADD_FAILURE() << name << " is not in the report";
    return {-1.0f, -1.0f};
}

TEST(MenuScene, ReportListsTheMenuScreenAndThePlayButton) {
    Testing::Harness game("Menu");
    game.Frames(1);
    const auto ui = UIReport::Describe(game.Runtime());
    EXPECT_EQ(ui["screens"], nlohmann::ordered_json::array({"MenuScreen"}));
    ASSERT_EQ(ui["widgets"].size(), 1u);
    EXPECT_EQ(ui["widgets"][0]["name"], "_playGameButton");
    EXPECT_EQ(ui["widgets"][0]["text"], "开始游戏");
    const auto& rect = ui["widgets"][0]["rect"];
    // Centred horizontally, in the lower half of a 1280 × 720 window.
    EXPECT_NEAR(rect[0].get<float>() + rect[2].get<float>() * 0.5f, 640.0f, 1.0f);
    EXPECT_GT(rect[1].get<float>(), 360.0f);
    EXPECT_GT(rect[2].get<float>(), 200.0f);
}

struct PlayCase {
    const char* label;
    bool touch;
};

class MenuPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(MenuPlay, PlayBouncesTheButtonThenGoesThroughLoadingToTheWorld) {
    Testing::HarnessOptions options;
    options.Touch = GetParam().touch;
    Testing::Harness game("Menu", options);
    auto* menu = game.Scene().FindObjectOfType<MenuUIManager>(true);
    ASSERT_NE(menu, nullptr);
    Engine::GameObject& button = menu->_playGameButton->GetGameObject();
    const glm::vec2 play = CentreOf(game, "_playGameButton");
    auto press = [&] {
        if (GetParam().touch) {
            game.Tap(play.x, play.y, 0);
        } else {
            game.Click(play.x, play.y);
        }
    };

    // The waiting panel covers the menu for its first 4 seconds.
    press();
    game.Frames(3);
    // A scale of exactly 1 three frames after the press shows that the covered button did not
    // start its bounce.
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(menu->_initPanelWait->ActiveSelf());
    game.Seconds(4.0f);
    EXPECT_FALSE(menu->_initPanelWait->ActiveSelf());

    press();
    float largest = 1.0f;
    ASSERT_TRUE(game.RunUntil([&] {
        // The button belongs to the menu scene, so the scene name is tested first and the scale is
        // not read once the menu has been replaced.
        if (game.Scene().Name() != "Menu") return true;
        largest = std::max(largest, button.GetTransform().LocalScale().x);
        return false;
    }, 60));
    // The peak is sampled once per check, which can miss the exact top of the bounce; hence the
    // tolerance of 0.05.
    EXPECT_NEAR(largest, 1.2f, 0.05f);
    EXPECT_EQ(game.Scene().Name(), "Loading");
    EXPECT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "World"; }, 120));
}

INSTANTIATE_TEST_SUITE_P(Pointers, MenuPlay, ::testing::Values(PlayCase{"mouse", false}, PlayCase{"touch", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Records, after the loading screen's own late step, what the loader said and
// what the screen shows, into lists that outlive the loading scene.
class ProgressProbe : public Engine::Component {
public:
    // AddComponent is called without arguments, so the test fills these three pointers itself, and
    // must do so before the next frame runs LateUpdate, which uses them unchecked.
    LoadingScreen* Screen = nullptr;
    std::vector<std::pair<float, float>>* Samples = nullptr;  // loader, bar
    std::vector<std::string>* Texts = nullptr;
    void LateUpdate() override {
        // One sample and one text are added per call, so the same index in both lists means the
        // same frame.
        Samples->emplace_back(Loader::GetLoadingProgress(), Screen->_progressBar->Value());
        Texts->push_back(Screen->_progressText->GetText());
    }
};

TEST(LoadingScene, BarFollowsTheLoaderProgress) {
    Testing::Harness game("Menu");
    Loader::Load(Loader::Scene::World);
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "Loading"; }, 5));
    auto* screen = game.Scene().FindObjectOfType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<float, float>> samples;
    std::vector<std::string> texts;
    auto& probe = game.Scene().CreateObject("Probe").AddComponent<ProgressProbe>();
    probe.Screen = screen;
    probe.Samples = &samples;
    probe.Texts = &texts;
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() != "Loading"; }, 120));
    EXPECT_EQ(game.Scene().Name(), "World");
    // Without this check an empty list would let the loop below pass with nothing compared.
    ASSERT_FALSE(samples.empty());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_FLOAT_EQ(samples[i].second, samples[i].first) << "frame " << i;
        // The cast drops the fraction instead of rounding: a progress of 0.379 is expected as 37%.
        EXPECT_EQ(texts[i], "加载中… " + std::to_string(static_cast<int>(samples[i].first * 100.0f)) + "%");
    }
}

TEST(LoadingScene, ProgressOutsideTheRangeShowsAClampedBar) {
    Testing::Harness game("Loading");
    auto* screen = game.Scene().FindObjectOfType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    for (float given : {2.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // The value is captured by copy because the screen keeps the function after this pass of
        // the loop has ended.
        screen->Progress = [given] { return given; };
        game.Frames(1);
        // 2.5 must show as 1 and -1 as 0. NaN compares false with everything, so it takes the
        // second branch and is expected as 0 too.
        EXPECT_FLOAT_EQ(screen->_progressBar->Value(), given > 1.0f ? 1.0f : 0.0f) << given;
    }
}

}  // namespace
}  // namespace Brickvale
