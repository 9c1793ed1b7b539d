#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITree.h"
#include "tests/engine/ui/UITestScene.h"

namespace Engine::Testing {
namespace {

// A 400 × 400 list at the window's centre with 20 rows of 100: 1600 units
// hidden below the fold.
class ScrollView : public ::testing::Test {
protected:
    ScrollView() {
        RectTransform& root = ui.Rect("List", {640, 360}, {400, 400});
        root.GetGameObject().AddComponent<Image>().Color = glm::vec4(0.0f);
        RectTransform& viewport = ui.Rect("Viewport", {640, 360}, {0, 0}, &root.GetGameObject());
        viewport.Stretch();
        viewport.GetGameObject().AddComponent<RectMask>();
        content = &ui.Rect("Content", {640, 360}, {0, 0}, &viewport.GetGameObject());
        content->AnchorMin = {0, 1};
        content->AnchorMax = {1, 1};
        content->Pivot = {0.5f, 1.0f};
        content->AnchoredPosition = {0, 0};
        auto& layout = content->GetGameObject().AddComponent<LayoutGroup>();
        layout.FitContent = true;
        for (int i = 0; i < 20; ++i) {
            RectTransform& row = ui.Rect("Row" + std::to_string(i), {640, 360}, {400, 100}, &content->GetGameObject());
            row.GetGameObject().AddComponent<Image>();
            rows.push_back(&row.GetGameObject().AddComponent<Button>());
        }
        scroll = &root.GetGameObject().AddComponent<ScrollRect>();
        scroll->Content = content;
        scroll->Viewport = &viewport;
        ui.game.Frames(2);
    }

    UITestScene ui;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ScrollView, StartsAtTheTopAndNormalizedPositionMovesTheContent) {
    EXPECT_FLOAT_EQ(content->Size().y, 2000.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition.y, 1600.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->AnchoredPosition.y, 1200.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollView, FingerDragScrollsAndCancelsTheRowPress) {
    int clicks = 0;
    for (Button* row : rows) row->OnClick.AddListener([&] { ++clicks; });
    // Drag up by 300 window pixels: the list follows the finger.
    ui.game.Drag(0, 640, 500, 640, 200, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_GE(content->AnchoredPosition.y, 300.0f - 1.0f);
    const float released = content->AnchoredPosition.y;
    // Inertia carries it further, then it slows to a stop.
    ui.game.Frames(30);
    EXPECT_GT(content->AnchoredPosition.y, released + 5.0f);
    ui.game.Seconds(5.0f);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f - 300.0f / 1600.0f);
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollView, PullingPastTheTopStretchesThenSpringsBack) {
    ui.game.TouchDown(0, 640, 300);
    ui.game.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        ui.game.TouchMove(0, 640, 300.0f + 30.0f * static_cast<float>(i));
        ui.game.Frames(1);
    }
    // Rubber band: less than the finger's 300 pixels, but past the end.
    EXPECT_LT(content->AnchoredPosition.y, -10.0f);
    EXPECT_GT(content->AnchoredPosition.y, -300.0f);
    EXPECT_GT(scroll->verticalNormalizedPosition(), 1.0f);
    ui.game.TouchUp(0, 640, 600);
    ui.game.Seconds(1.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(ScrollView, WheelScrollsTheListUnderTheMouseWithinItsEnds) {
    ui.game.MouseMoveTo(640, 360);
    ui.game.Scroll(-3.0f);  // towards the player: further down the list
    ui.game.Frames(1);
    EXPECT_NEAR(content->AnchoredPosition.y, 3.0f * scroll->ScrollSensitivity, 0.01f);
    ui.game.Scroll(10.0f);  // far back up: stops at the top
    ui.game.Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    ui.game.MouseMoveTo(50, 50);  // away from the list
    ui.game.Scroll(-3.0f);
    ui.game.Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollView, TapOnARowStillClicksAndMaskHidesRowsOutsideTheView) {
    int clicked = -1;
    for (int i = 0; i < 20; ++i) rows[static_cast<std::size_t>(i)]->OnClick.AddListener([&, i] { clicked = i; });
    // Row 1 spans window y 260..360 (the list's top is at 160).
    ui.game.Tap(640, 310);
    EXPECT_EQ(clicked, 1);
    // Row 5 lies below the viewport: a tap there reaches nothing.
    clicked = -1;
    ui.game.Tap(640, 710);
    EXPECT_EQ(clicked, -1);
}

}  // namespace
}  // namespace Engine::Testing
