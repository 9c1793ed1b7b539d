/*
 * Checks the shared interface builders by running what they build: the scale animation of a popup,
 * and buttons in a scroll list under touch input. The second test takes its tap position from the
 * interface report, so it also ties the reported rectangles to the place where a tap lands.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/screens/UIReport.h"
#include "game/screens/UIStyle.h"
#include "tests/support/Harness.h"

namespace Brickvale {
namespace {

TEST(UIStyle, PopupScalesInWithAnOvershootAndSettles) {
    Testing::Harness game("GameScene");
    Engine::GameObject& canvas = UIStyle::CreateCanvas(game.Scene(), "Canvas");
    Engine::GameObject& popup = UIStyle::CreatePanel(game.Scene(), "Popup", canvas, {800, 500}, UIStyle::Colors::Panel)
                                    .GetGameObject();
    UIStyle::PopIn(popup, 0.3f);
    // Read before any frame has run, so PopIn itself must set the starting scale.
    EXPECT_FLOAT_EQ(popup.GetTransform().LocalScale().x, 0.6f);
    float largest = 0.0f;
    // 24 frames at 60 per second are 0.4 s, longer than the 0.3 s animation. The overshoot is gone
    // by the end, so the largest scale is collected on the way.
    for (int i = 0; i < 24; ++i) {
        game.Frames(1);
        largest = std::max(largest, popup.GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_FLOAT_EQ(popup.GetTransform().LocalScale().x, 1.0f);
}

TEST(UIStyle, ButtonsAndListsWorkUnderAFinger) {
    Testing::Harness game("GameScene", [] {
        Testing::HarnessOptions o;
        o.Touch = true;
        return o;
    }());
    Engine::Scene& scene = game.Scene();
    Engine::GameObject& canvas = UIStyle::CreateCanvas(scene, "Canvas");
    Engine::ScrollRect& list = UIStyle::CreateScrollList(scene, "List", canvas, {900, 600}, 20.0f);
    int bought = -1;
    // Twelve rows of 120 come to at least 1440 in a list 600 high, so there is something to
    // scroll.
    for (int i = 0; i < 12; ++i) {
        Engine::Button& b = UIStyle::CreateButton(scene, "Buy" + std::to_string(i), list.Content->GetGameObject(),
                                                  "购买", {600, 120}, UIStyle::Colors::Confirm, {0, 0}, 0xF51E);
        // i is captured by value because the loop variable is gone when the button fires.
        b.OnClick.AddListener([&bought, i] { bought = i; });
    }
    Engine::Slider& bar = UIStyle::CreateProgressBar(scene, "Bar", canvas, {600, 40}, {0, -400});
    bar.SetValue(2.5f);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    game.Frames(2);

    // The report finds the rows a player sees; tapping the first one buys it.
    const auto ui = UIReport::Describe(game.Runtime());
    ASSERT_GE(ui["widgets"].size(), 3u);
    EXPECT_EQ(ui["widgets"][0]["name"], "Buy0");
    EXPECT_EQ(ui["widgets"][0]["text"], "购买");
    const auto& r = ui["widgets"][0]["rect"];
    // The rectangle is x, y, width and height, so this taps the middle of the row.
    game.Tap(r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2);
    EXPECT_EQ(bought, 0);

    // A flick up scrolls the list and buys nothing.
    bought = -1;
    game.Drag(0, 640, 500, 640, 150, 6);
    // Lets the list move on after the finger lifts before its position is read.
    game.Frames(20);
    EXPECT_EQ(bought, -1);
    EXPECT_LT(list.verticalNormalizedPosition(), 0.9f);
}

}  // namespace
}  // namespace Brickvale
