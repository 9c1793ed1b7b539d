/*
 * Plays the tutorial scene with simulated touches, clicks and keys, and checks its step number,
 * listeners, overlay, gold and analytics events. The fixture's tests start in the tutorial by
 * touch and look at single steps, while the others build their own harness to cover skipping,
 * leaving, the reward and a restart. TutorialPlay supplies the player's actions. Tests wait for a
 * step number or a listener before acting, because input sent before a step listens doesn't
 * complete it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/HighlightOverlay.h"
#include "game/input/InputControllerBase.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialMark.h"
#include "game/tutorial/TouchJoystickTutorial.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/game/tutorial/TutorialPlay.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;
using Testing::TutorialPlay;

HarnessOptions Options(bool touch, const std::filesystem::path& dir) {
    HarnessOptions options;
    options.Touch = touch;
    options.DataDir = dir;
    return options;
}

// Flattens each sent "tutorial" event to one string such as "1 _move_joystick _start", oldest
// first, so a test can compare a whole run with one list. A missing parameter leaves its part
// empty, which shows up as a mismatch.
std::vector<std::string> TutorialSteps(Harness& game) {
    std::vector<std::string> steps;
    for (const auto& e : Testing::SentEvents(game, "tutorial")) {
        std::string order, step, action;
        for (const auto& p : e.Params) {
            if (p.Name == "step_order") order = p.Value;
            if (p.Name == "step_name") step = p.Value;
            if (p.Name == "action_name") action = p.Value;
        }
        steps.push_back(order + " " + step + " " + action);
    }
    return steps;
}

// The member order matters: each initializer uses the members above it, and destruction runs in
// reverse, so the harness is gone before its folder. The tutorial reference belongs to the loaded
// scene, so tests using it have to stay in that scene.
class TouchTutorial : public ::testing::Test {
protected:
    TempDir dir;
    Harness game{"TutorialScene", Options(true, dir.Path())};
    TutorialPlay play{game, true};
    TutorialSystem& tutorial = play.Tutorial();
};

TEST_F(TouchTutorial, TheJoystickStepWaitsForItsHighlightThenTakesAnyFingerInTheZone) {
    // Moving during the first two seconds moves the player but not the script.
    game.Frames(10);
    game.Drag(0, 150.0f, 600.0f, 230.0f, 560.0f, 6);
    game.Seconds(1.0f);
    EXPECT_EQ(tutorial.CurrentTutorial(), 0);
    EXPECT_FALSE(tutorial.OnInitialized());
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.OnInitialized(); }));
    EXPECT_EQ(tutorial.CurrentTutorial(), 1);
    EXPECT_TRUE(tutorial._touchJoystick->TutorialListening());

    // A finger put down outside the zone that moves into it completes the step.
    game.TouchDown(1, 700.0f, 300.0f);
    game.Frames(2);
    // Without this check, a listener that fired on a touch anywhere would pass as well.
    EXPECT_TRUE(tutorial._touchJoystick->TutorialListening());
    game.TouchMove(1, 200.0f, 620.0f);
    game.Frames(1);
    EXPECT_FALSE(tutorial._touchJoystick->TutorialListening());
    game.TouchUp(1, 200.0f, 620.0f);
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.CurrentTutorial() == 2; }));
    EXPECT_FALSE(tutorial._touchJoystick->EnableJoystick);
}

TEST_F(TouchTutorial, AfterTheMoveStepTheJoystickNoLongerMovesThePlayer) {
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.OnInitialized(); }));
    play.Move();
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.CurrentTutorial() == 2; }));
    // Lets movement left over from Move() end before the starting position is taken.
    game.Frames(30);
    const glm::vec3 before = play.Player().CurrentPosition();
    game.TouchDown(0, 150.0f, 600.0f);
    // The finger moves 4 pixels in x and -3 in y per frame, from (150, 600) to (270, 510), where
    // it is lifted below. The axis is checked on each frame so that a brief input can't slip
    // through.
    for (int i = 1; i <= 30; ++i) {
        game.TouchMove(0, 150.0f + 4.0f * static_cast<float>(i), 600.0f - 3.0f * static_cast<float>(i));
        game.Frames(1);
        EXPECT_EQ(tutorial._dualTouchController->MoveInputAxis, glm::vec2(0.0f));
    }
    const glm::vec3 after = play.Player().CurrentPosition();
    // Height is left out, so only movement along the ground counts.
    EXPECT_LT(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), 0.01f);
    game.TouchUp(0, 270.0f, 510.0f);
    game.Seconds(2.0f);
    EXPECT_FALSE(tutorial._touchJoystick->EnableJoystick);
}

TEST_F(TouchTutorial, ALookTouchCompletesTheViewStepOnItsFirstDelta) {
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.OnInitialized(); }));
    play.Move();
    // The step number alone isn't enough: the look counts only while the frame listener is
    // registered.
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.CurrentTutorial() == 2 && tutorial.FrameListenerCount() == 1; }));
    game.TouchDown(1, 700.0f, 360.0f);
    game.Frames(3);
    EXPECT_EQ(tutorial.FrameListenerCount(), 1u);  // a still finger turns nothing
    game.TouchMove(1, 720.0f, 360.0f);
    game.Frames(1);
    EXPECT_NE(tutorial._dualTouchController->CurrentRotateDeltaInput, glm::vec2(0.0f));
    // The listener is gone in the same frame as the first turn, but the step number may change
    // later, hence the wait below.
    EXPECT_EQ(tutorial.FrameListenerCount(), 0u);
    game.TouchUp(1, 720.0f, 360.0f);
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.CurrentTutorial() == 3; }));
}

TEST_F(TouchTutorial, EachFadeInSharpensTheOverlayInTwentyPasses) {
    Engine::HighlightOverlay& overlay = *tutorial._tutorialFadeImage;
    ASSERT_TRUE(play.WaitFor([&] { return tutorial.CurrentTutorial() == 1; }));
    // Only changes are recorded, so frames without a pass add nothing and the 60 frames leave 21
    // values.
    std::vector<float> seen{overlay.Smoothness};
    for (int i = 0; i < 60; ++i) {
        game.Frames(1);
        if (overlay.Smoothness != seen.back()) seen.push_back(overlay.Smoothness);
    }
    ASSERT_EQ(seen.size(), 21u) << "the start value and twenty passes";
    // Each pass covers a twentieth of the way from 1 to 0.01: the first gives 1 - 0.99 * 0.05 =
    // 0.9505, and the twentieth ends at 0.01.
    EXPECT_NEAR(seen[1], 1.0f - 0.99f * 0.05f, 1e-5f);
    EXPECT_NEAR(seen.back(), 0.01f, 1e-6f);
    for (std::size_t i = 2; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
    EXPECT_NEAR(overlay.AppliedSmoothness(), 0.01f, 1e-6f);
    ASSERT_EQ(overlay.HoleRects().size(), 1u);  // the joystick's
}

TEST(TutorialSkip, BeforeTheFirstStepItReportsStepZeroAndPaysNothing) {
    TempDir dir;
    Harness game("TutorialScene", Options(true, dir.Path()));
    TutorialPlay play(game, true);
    game.Frames(2);
    ASSERT_EQ(play.Tutorial().CurrentTutorial(), 0);
    const glm::vec2 skip = play.WindowCentreOf("_skipTutorial");
    game.Click(skip.x, skip.y);
    // No frames are stepped after the click, so the click itself has to start the load.
    EXPECT_EQ(game.Scene().Name(), "Loading");
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "World"; }, 30));
    EXPECT_EQ(DataManager::Instance()->GetCoin(TypeCoin::Gold), 0.0f);
    ASSERT_TRUE(Testing::WaitForTracker(game));
    // A single event with order 0 also shows that no step had reported a start.
    EXPECT_EQ(TutorialSteps(game), (std::vector<std::string>{"0 _complete_tutorial _skip"}));
    EXPECT_FALSE(TutorialPending());
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).Gold, 0.0f);
}

TEST(TutorialExit, ShowsOnlyAtTheEndAndLoadsTheWorldAtOnce) {
    TempDir dir;
    Harness game("TutorialScene", Options(true, dir.Path()));
    TutorialPlay play(game, true);
    // Reached through the tutorial's field and kept, so that its visibility can be read at several
    // stages of the script.
    Engine::GameObject& exit = play.Tutorial()._exitTutorial->GetGameObject();
    ASSERT_TRUE(play.WaitFor([&] { return play.Tutorial().OnInitialized(); }));
    play.Move();
    ASSERT_TRUE(play.WaitFor([&] { return play.Tutorial().FrameListenerCount() == 1; }));
    play.Look();
    ASSERT_TRUE(play.WaitFor([&] { return !play.Player().EventOnPlaceBlock.Empty(); }));
    EXPECT_FALSE(exit.ActiveInHierarchy());
    play.TapMarker();
    ASSERT_TRUE(play.WaitFor([&] { return play.Tutorial().CurrentTutorial() == 8; }));
    EXPECT_FALSE(exit.ActiveInHierarchy());
    // Reaching step 8 doesn't yet show that the switch is awaited. PlayToTheEnd waits for the
    // button's marker, while this test simply gives it ten frames.
    game.Frames(10);
    play.SwitchToHit();
    ASSERT_TRUE(play.WaitFor([&] { return !play.Player().EventOnHitBlock.Empty(); }));
    play.TapMarker();
    ASSERT_TRUE(play.WaitFor([&] { return play.Tutorial().CurrentTutorial() == 11; }));
    EXPECT_TRUE(exit.ActiveInHierarchy());
    game.Seconds(1.0f);
    const glm::vec2 at = play.WindowCentreOf("_exitTutorial");
    game.Tap(at.x, at.y);
    EXPECT_EQ(game.Scene().Name(), "Loading");
}

// A new player's first minute by each scheme: the world sends them to the
// tutorial, the tutorial pays 100 gold once, and the world keeps them.
class FirstPlay : public ::testing::TestWithParam<bool> {};

TEST_P(FirstPlay, TheWholeTutorialLandsInTheWorldWithTheReward) {
    const bool touch = GetParam();
    TempDir dir;
    Harness game("World", Options(touch, dir.Path()));
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "TutorialScene"; }, 60));
    game.Frames(1);
    TutorialPlay play(game, touch);
    // A fatal assertion inside the helper returns only from the helper, so this wrapper is needed
    // to stop the test too.
    ASSERT_NO_FATAL_FAILURE(play.PlayToTheEnd());
    EXPECT_EQ(DataManager::Instance()->GetCoin(TypeCoin::Gold), 100.0f);
    EXPECT_TRUE(play.Tutorial()._effectGold->GetGameObject().ActiveInHierarchy());
    // The exit button isn't tapped here: the tutorial has to leave by itself within 400 frames.
    // Its objects must not be used through play after that.
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "World"; }, 400));
    // Ten more frames would show the world sending the player back to the tutorial.
    game.Frames(10);
    EXPECT_EQ(game.Scene().Name(), "World");
    EXPECT_EQ(DataManager::Instance()->GetCoin(TypeCoin::Gold), 100.0f);
    // The reward is checked in memory before and after the scene change, and here in the saved
    // record.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).Gold, 100.0f);
    ASSERT_TRUE(Testing::WaitForTracker(game));
    // The orders jump from 2 to 7 and from 8 to 11. The script passes through numbers in between,
    // such as 3, without an event, and an extra one would fail this comparison.
    EXPECT_EQ(TutorialSteps(game), (std::vector<std::string>{
                                       "1 _move_joystick _start", "1 _move_joystick _finish",
                                       "2 _swipe_screen _start", "2 _swipe_screen _finish",
                                       "7 _place_block _start", "7 _place_block _finish",
                                       "8 _toggle_change_mode_to_hit _start", "8 _toggle_change_mode_to_hit _finish",
                                       "11 _complete_tutorial _start", "11 _complete_tutorial _finish"}));
    // The tutorial's world is its own: the player's world store was never opened by it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "TutorialWorld"));
}

// The parameter is true for touch and false for keyboard and mouse, and the lambda turns it into a
// readable test name.
INSTANTIATE_TEST_SUITE_P(Schemes, FirstPlay, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Touch" : "KeyboardMouse"; });

// Three runs share one folder: the first quits early, the second finishes and is paid, and the
// third only looks at the result.
TEST(TutorialRestart, ATutorialLeftByQuittingIsTaughtAgainAndPaysOnce) {
    TempDir dir;
    {
        Harness game("World", Options(true, dir.Path()));
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "TutorialScene"; }, 60));
        game.Seconds(3.0f);  // quit in the middle of the first step
    }
    {
        Harness game("World", Options(true, dir.Path()));
        // The first run already left a record, so the return to the tutorial can't depend on the
        // player being new.
        EXPECT_FALSE(DataManager::Instance()->IsNewPlayer());
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "TutorialScene"; }, 60));
        game.Frames(1);
        TutorialPlay play(game, true);
        ASSERT_NO_FATAL_FAILURE(play.PlayToTheEnd());
        game.Frames(5);  // quit after the pay, before the world
    }
    Harness game("World", Options(true, dir.Path()));
    // Time enough for a redirect to show, as the earlier runs allow 60 frames at most for theirs.
    game.Frames(30);
    EXPECT_EQ(game.Scene().Name(), "World");
    // A second payment would make this 200, and a lost one 0.
    EXPECT_EQ(DataManager::Instance()->GetCoin(TypeCoin::Gold), 100.0f);
}

}  // namespace
}  // namespace Brickvale
