/*
 * Drives mouse and finger input through a headless game and checks which UI object receives it.
 * Each test builds a UITestScene, places buttons in window pixels, and steps frames so that input
 * reaches the event system before results are read. The parameterized suite follows one pointer
 * through press, move and release, and asks after each stage whether that pointer counts as being
 * over the UI.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIEventSystem.h"
#include "tests/engine/ui/UITestScene.h"

namespace Engine::Testing {
namespace {

// Dereferences the result of Find without a check, so a UITestScene must be alive when this is
// called.
UIEventSystem& Events() { return *UIEventSystem::Find(); }

TEST(UIEvents, TopMostButtonTakesTheClick) {
    UITestScene ui;
    int below = 0, above = 0;
    // Sizes are centred on the given point: Below covers x 300 to 500 and Above covers 350 to 550.
    // So x = 420 hits both, while 320 hits only Below.
    ui.MakeButton("Below", {400, 300}, {200, 100}).OnClick.AddListener([&] { ++below; });
    ui.MakeButton("Above", {450, 300}, {200, 100}).OnClick.AddListener([&] { ++above; });
    ui.game.Frames(1);
    ui.game.Click(420, 300);  // where they overlap
    ui.game.Click(320, 300);  // the lower one alone
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST(UIEvents, ReleaseAwayFromTheButtonIsNoClickAndDisabledButtonsIgnorePresses) {
    UITestScene ui;
    int clicks = 0;
    Button& button = ui.MakeButton("Button", {400, 300}, {200, 100});
    button.OnClick.AddListener([&] { ++clicks; });
    ui.game.Frames(1);
    ui.game.MouseDown(400, 300);
    ui.game.Frames(1);
    EXPECT_TRUE(button.IsPressed());
    // The button covers 300..500 by 250..350, so this release lands well outside it and the press
    // must end without a click.
    ui.game.MouseUp(900, 600);
    ui.game.Frames(1);
    EXPECT_EQ(clicks, 0);

    button.Interactable = false;
    ui.game.Click(400, 300);
    EXPECT_EQ(clicks, 0);
    // Switching the same button back on shows that Interactable alone blocked the click before.
    button.Interactable = true;
    ui.game.Tap(400, 300, 3);
    EXPECT_EQ(clicks, 1);
}

TEST(UIEvents, PressedButtonLooksDarkerAndSmaller) {
    UITestScene ui;
    Button& button = ui.MakeButton("Button", {400, 300}, {200, 100});
    ui.game.Frames(1);
    ui.game.TouchDown(0, 400, 300);
    // The pressed look is eased in over time, so several frames pass before the tint and scale are
    // compared with their end values.
    ui.game.Frames(10);
    EXPECT_LT(button.TargetGraphic->Tint.r, 0.85f);
    EXPECT_NEAR(button.GetComponent<RectTransform>()->VisualScale, button.PressedScale, 0.01f);
    ui.game.TouchUp(0, 400, 300);
    ui.game.Frames(10);
    EXPECT_NEAR(button.TargetGraphic->Tint.r, 1.0f, 0.01f);
    EXPECT_NEAR(button.GetComponent<RectTransform>()->VisualScale, 1.0f, 0.01f);
}

// One pointer's journey in window pixels, with the answer expected after the move while the
// pointer is still held down.
struct OverCase {
    const char* name;
    int pointer;  // -1 mouse, else a finger
    glm::vec2 down;
    glm::vec2 moveTo;
    bool overWhileHeld;
};

class PointerOverUI : public ::testing::TestWithParam<OverCase> {};

TEST_P(PointerOverUI, AnswersPerPointerForThePressesItStarted) {
    const OverCase& c = GetParam();
    UITestScene ui;
    ui.MakeButton("Button", {400, 300}, {200, 100});
    ui.game.Frames(1);
    if (c.pointer < 0) {
        ui.game.MouseMoveTo(c.down.x, c.down.y);
        ui.game.MouseDown(c.down.x, c.down.y);
    } else {
        ui.game.TouchDown(c.pointer, c.down.x, c.down.y);
    }
    ui.game.Frames(1);
    if (c.pointer < 0) {
        ui.game.MouseMoveTo(c.moveTo.x, c.moveTo.y);
    } else {
        ui.game.TouchMove(c.pointer, c.moveTo.x, c.moveTo.y);
    }
    ui.game.Frames(1);
    EXPECT_EQ(Events().IsPointerOverUI(c.pointer), c.overWhileHeld);
    // Pointer ids run from -1 for the mouse up to kMaxTouches - 1, and a press by one of them must
    // not make the others count as over the UI.
    for (int other = -1; other < kMaxTouches; ++other) {
        if (other != c.pointer) {
            EXPECT_FALSE(Events().IsPointerOverUI(other)) << "pointer " << other;
        }
    }
    if (c.pointer < 0) {
        ui.game.MouseUp(c.moveTo.x, c.moveTo.y);
    } else {
        ui.game.TouchUp(c.pointer, c.moveTo.x, c.moveTo.y);
    }
    ui.game.Frames(2);
    // A lifted finger is over nothing; the mouse still hovers where it is.
    const bool hovering = c.pointer < 0 && Events().RaycastAt(c.moveTo) != nullptr;
    // With the press over, only the present position matters. MouseDraggedOff, true while held,
    // turns false here, because a raycast at (900, 600) finds nothing.
    EXPECT_EQ(Events().IsPointerOverUI(c.pointer), hovering);
}

// A held pointer counts as over the UI if its press began there or if it is there now.
// FingerNineDraggedOff meets the first condition, FingerSlidesOntoButton the second, and
// FingerFiveOnWorld neither. The names become part of the test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pointers, PointerOverUI,
    ::testing::Values(OverCase{"MouseOnButton", -1, {400, 300}, {410, 300}, true},
                      OverCase{"MouseDraggedOff", -1, {400, 300}, {900, 600}, true},
                      OverCase{"MouseOnWorld", -1, {900, 600}, {400, 300}, true},  // hovering the button
                      OverCase{"FingerZeroOnButton", 0, {400, 300}, {420, 310}, true},
                      OverCase{"FingerNineDraggedOff", 9, {400, 300}, {1000, 100}, true},
                      OverCase{"FingerFiveOnWorld", 5, {900, 600}, {950, 600}, false},
                      OverCase{"FingerSlidesOntoButton", 2, {900, 600}, {400, 300}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIEvents, HiddenAndNonTargetGraphicsLetPointersThrough) {
    UITestScene ui;
    Button& button = ui.MakeButton("Button", {400, 300}, {200, 100});
    ui.game.Frames(1);
    EXPECT_NE(Events().RaycastAt({400, 300}), nullptr);
    button.GetComponent<Image>()->RaycastTarget = false;
    ui.game.Frames(1);
    EXPECT_EQ(Events().RaycastAt({400, 300}), nullptr);
    // RaycastTarget is restored first, so that the inactive object is the only thing left that can
    // make the next raycast miss.
    button.GetComponent<Image>()->RaycastTarget = true;
    button.GetGameObject().SetActive(false);
    ui.game.Frames(1);
    EXPECT_EQ(Events().RaycastAt({400, 300}), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
