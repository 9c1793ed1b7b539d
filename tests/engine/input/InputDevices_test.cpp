/*
 * Checks how control paths are parsed and how InputDevices keeps mouse, key and touch state from
 * frame to frame. Window events, measured from the top left, are posted through the harness, and
 * running a frame applies them; the tests then read positions and deltas measured from the bottom
 * left. Deltas last for one frame, while positions and held buttons stay until an event changes
 * them. Further tests cover finger events, loss of focus, the mouse acting as a finger and the
 * query for pointers over UI.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/InputDevices.h"
#include "tests/support/Harness.h"

namespace {
using Brickvale::Testing::Harness;
using Engine::InputControlRef;
using Engine::InputControlType;
using Engine::InputDevices;

// Type is compared for valid paths alone, so the {} in the rejected rows of the table is not read.
struct PathCase {
    const char* Path;
    bool Valid;
    InputControlType Type;
};

// The rejected rows mark the edges of the syntax: touch slots run from 0 to 9, so touch10 fails;
// names are case-sensitive, so Space fails; the angle brackets are required, and a device without
// a control is not a path.
TEST(InputControlPath, ResolvesTheEngineControlsAndRejectsOthers) {
    const std::vector<PathCase> cases = {
        {"<Keyboard>/space", true, InputControlType::Button},
        {"<Keyboard>/f5", true, InputControlType::Button},
        {"<Keyboard>/4", true, InputControlType::Button},
        {"<Keyboard>/anyKey", true, InputControlType::Button},
        {"<Keyboard>/shift", true, InputControlType::Button},
        {"<Keyboard>/alt", true, InputControlType::Button},
        {"<Mouse>/delta", true, InputControlType::Delta},
        {"<Mouse>/scroll", true, InputControlType::Delta},
        {"<Mouse>/position", true, InputControlType::Vector2},
        {"<Mouse>/rightButton", true, InputControlType::Button},
        {"<Touchscreen>/touch0/delta", true, InputControlType::Delta},
        {"<Touchscreen>/touch9/position", true, InputControlType::Vector2},
        {"<Touchscreen>/touch1/press", true, InputControlType::Button},
        {"<Gamepad>/leftStick", true, InputControlType::Vector2},
        {"<Gamepad>/rightStick", true, InputControlType::Vector2},
        {"<Touchscreen>/touch10/press", false, {}},
        {"<Touchscreen>/touch/press", false, {}},
        {"<Keyboard>/Space", false, {}},
        {"<Joystick>/trigger", false, {}},
        {"Keyboard/space", false, {}},
        {"<Mouse>", false, {}},
        {"", false, {}},
    };
    for (const PathCase& c : cases) {
        const auto ref = Engine::ParseControlPath(c.Path);
        EXPECT_EQ(ref.has_value(), c.Valid) << c.Path;
        // The optional is empty for a path wrongly rejected; that failure is already recorded, and
        // reading Type would dereference nothing.
        if (ref && c.Valid) {
            EXPECT_EQ(ref->Type, c.Type) << c.Path;
        }
    }
}

class InputDevicesTest : public ::testing::Test {
protected:
    static Brickvale::Testing::HarnessOptions Options() {
        Brickvale::Testing::HarnessOptions options;
        // The expected y values below are computed from a height of 600, so changing it changes
        // them.
        options.Width = 800;
        options.Height = 600;
        return options;
    }
    Harness harness{"GameScene", Options()};
    // Must stay below harness: the reference is taken from the running harness when the fixture is
    // constructed.
    InputDevices& devices = *harness.Runtime().Services().Get<InputDevices>();
};

// With a window 600 high, y becomes 600 - 150 = 450 for the mouse and 600 - 500 = 100 for the
// touch. Pointer 3 is the first finger down and so lands in slot 0.
TEST_F(InputDevicesTest, ScreenPointsAreMeasuredFromTheBottomLeft) {
    harness.MouseMoveTo(100, 150);
    harness.TouchDown(3, 20, 500);
    harness.Frames(1);
    EXPECT_EQ(devices.MousePosition(), glm::vec2(100, 450));
    EXPECT_EQ(devices.Touches()[0].Position, glm::vec2(20, 100));
}

// The slot is independent of the platform's pointer id: 7 and 2 get slots 0 and 1 in order of
// arrival. After 7 has lifted and its ended frame has passed, pointer 5 reuses slot 0 but gets a
// higher TouchId, which tells the new touch from the old one.
TEST_F(InputDevicesTest, TouchesTakeTheLowestFreeSlotAndFreshIds) {
    harness.TouchDown(7, 10, 10);
    harness.TouchDown(2, 20, 20);
    harness.Frames(1);
    const auto first = devices.ActiveTouches();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Index, 0);
    EXPECT_EQ(first[1].Index, 1);
    EXPECT_NE(first[0].TouchId, first[1].TouchId);

    harness.TouchUp(7, 10, 10);
    harness.Frames(1);
    // An ended touch shows for the frame it ended in, then leaves the list.
    EXPECT_EQ(devices.ActiveTouches().size(), 2u);
    EXPECT_EQ(devices.ActiveTouches()[0].Phase, Engine::TouchPhase::Ended);
    harness.Frames(1);
    ASSERT_EQ(devices.ActiveTouches().size(), 1u);
    EXPECT_EQ(devices.ActiveTouches()[0].Index, 1);

    harness.TouchDown(5, 30, 30);
    harness.Frames(1);
    const auto again = devices.ActiveTouches();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].Index, 0);
    EXPECT_GT(again[0].TouchId, first[1].TouchId);
}

TEST_F(InputDevicesTest, TouchDeltaSumsMovesOfTheFrame) {
    harness.TouchDown(0, 100, 100);
    harness.Frames(1);
    harness.TouchMove(0, 104, 100);
    harness.TouchMove(0, 110, 90);
    harness.Frames(1);
    // The moves add up to (10, -10) in window pixels, from (100, 100) to (110, 90), and the y flip
    // makes that (10, 10).
    EXPECT_EQ(devices.Touches()[0].Delta, glm::vec2(10, 10));
    harness.Frames(1);
    EXPECT_EQ(devices.Touches()[0].Delta, glm::vec2(0, 0));
}

TEST_F(InputDevicesTest, MotionAndPositionsThatAreNotFiniteAreDropped) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    harness.MouseMoveTo(100, 150);
    harness.TouchDown(0, 100, 100);
    harness.Frames(1);
    struct Case {
        const char* What;
        std::function<void()> Post;
    };
    const std::vector<Case> cases = {
        {"infinite mouse delta", [&] { harness.MouseDelta(inf, 1.0f); }},
        {"NaN mouse delta", [&] { harness.MouseDelta(2.0f, nan); }},
        {"NaN mouse position", [&] { harness.MouseMoveTo(nan, 10.0f); }},
        {"infinite scroll", [&] { harness.Scroll(-inf); }},
        {"NaN touch move", [&] { harness.TouchMove(0, nan, 100.0f); }},
        {"infinite touch down", [&] { harness.TouchDown(1, inf, 10.0f); }},
        {"deltas whose sum overflows", [&] {
             // Both values are finite, but their sum of 6e38 exceeds the float maximum of about
             // 3.4e38, so checking events one by one is not enough.
             harness.MouseDelta(3e38f, 0.0f);
             harness.MouseDelta(3e38f, 0.0f);
         }},
    };
    // The cases share one harness, so the mouse and touch positions set above must survive the bad
    // input of the cases that ran before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Post();
        harness.Frames(1);
        const glm::vec2 delta = devices.MouseDelta(), scroll = devices.MouseScroll();
        EXPECT_TRUE(std::isfinite(delta.x) && std::isfinite(delta.y));
        EXPECT_TRUE(std::isfinite(scroll.x) && std::isfinite(scroll.y));
        EXPECT_EQ(devices.MousePosition(), glm::vec2(100, 450));
        EXPECT_EQ(devices.Touches()[0].Position, glm::vec2(100, 500));
        EXPECT_EQ(devices.ActiveTouches().size(), 1u) << "no finger at infinity";
    }
}

TEST_F(InputDevicesTest, FingerEventsArriveOnlyWhileSwitchedOn) {
    std::vector<std::string> seen;
    devices.FingerDown.AddListener([&](const Engine::Finger& f) { seen.push_back("down " + std::to_string(f.Index)); });
    devices.FingerMove.AddListener([&](const Engine::Finger& f) { seen.push_back("move " + std::to_string(f.Index)); });
    devices.FingerUp.AddListener([&](const Engine::Finger& f) { seen.push_back("up " + std::to_string(f.Index)); });
    harness.Tap(10, 10);
    EXPECT_TRUE(seen.empty());

    // Users are counted: two enables and one disable leave one user, so the events stay on. The
    // drag in two steps then reports two moves between down and up.
    devices.EnableFingerEvents();
    devices.EnableFingerEvents();
    devices.DisableFingerEvents();  // still one user
    harness.Drag(0, 10, 10, 30, 10, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0", "move 0", "move 0", "up 0"}));
}

TEST_F(InputDevicesTest, LosingFocusReleasesEverythingHeld) {
    harness.KeyDown(Engine::Key::W);
    harness.MouseDown(5, 5, Engine::MouseButton::Right);
    harness.TouchDown(0, 5, 5);
    harness.Frames(1);
    ASSERT_TRUE(devices.IsKeyDown(Engine::Key::W));
    // No key, button or touch release is posted, so the state read below is cleared by the focus
    // event itself.
    Engine::InputEvent lost;
    lost.type = Engine::InputEvent::Type::FocusLost;
    harness.Host().Post(lost);
    harness.Frames(1);
    EXPECT_FALSE(devices.AnyKeyDown());
    EXPECT_FALSE(devices.IsMouseButtonDown(Engine::MouseButton::Right));
    EXPECT_FALSE(devices.Touches()[0].Pressed);
}

TEST(InputDevicesTouchMode, TheLeftMouseButtonActsAsFingerZero) {
    Brickvale::Testing::HarnessOptions options;
    options.Touch = true;
    Harness harness{"GameScene", options};
    const InputDevices& devices = *harness.Runtime().Services().Get<InputDevices>();
    harness.MouseMoveTo(100, 620);  // no button: no finger
    harness.Frames(1);
    EXPECT_TRUE(devices.ActiveTouches().empty());
    harness.MouseDown(100, 620);
    harness.Frames(1);
    ASSERT_EQ(devices.ActiveTouches().size(), 1u);
    EXPECT_EQ(devices.ActiveTouches()[0].PointerId, 0);
    // This harness uses its default height, and 720 - 620 = 100. The later move from (100, 620) to
    // (130, 600) likewise gives (30, 20) with y up.
    EXPECT_EQ(devices.ActiveTouches()[0].ScreenPosition, glm::vec2(100, 100));
    harness.MouseMoveTo(130, 600);
    harness.Frames(1);
    EXPECT_EQ(devices.Touches()[0].Delta, glm::vec2(30, 20));
    harness.MouseUp(130, 600, Engine::MouseButton::Right);  // another button changes nothing
    harness.Frames(1);
    EXPECT_TRUE(devices.Touches()[0].Pressed);
    harness.MouseUp(130, 600);
    harness.Frames(1);
    EXPECT_FALSE(devices.Touches()[0].Pressed);
}

TEST(InputDevicesTouchMode, WithoutTouchTheMouseIsNoFinger) {
    Harness harness{"GameScene"};
    const InputDevices& devices = *harness.Runtime().Services().Get<InputDevices>();
    harness.MouseDown(100, 620);
    harness.Frames(1);
    EXPECT_TRUE(devices.ActiveTouches().empty());
}

TEST_F(InputDevicesTest, PointerOverUIAsksTheInstalledQuery) {
    // With no query installed the answer is false, so the devices can be used without any UI.
    EXPECT_FALSE(devices.IsPointerOverUI(InputDevices::MousePointerId));
    devices.SetPointerOverUI([](int id) { return id == InputDevices::MousePointerId; });
    EXPECT_TRUE(devices.IsPointerOverUI(InputDevices::MousePointerId));
    EXPECT_FALSE(devices.IsPointerOverUI(1));
}

}  // namespace
