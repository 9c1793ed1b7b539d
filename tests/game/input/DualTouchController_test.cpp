/*
 * Feeds fingers, keys and a mouse into a running scene and checks what the touch scheme makes of
 * them: look delta, taps, joystick movement, held buttons and button animations. The fixture
 * builds a camera looking down, an interface button and a joystick, and wires them to the
 * controller. Injected input takes effect as frames run, so a test posts events, steps the harness
 * and then reads the controller. Positions go in with y measured from the top of the window and
 * come out with y measured from the bottom.
 */
#include "game/input/DualTouchController.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/input/InputProvider.h"
#include "game/input/SelectAndHoldButton.h"
#include "game/input/TouchJoystick.h"
#include "game/screens/UIStyle.h"
#include "tests/game/input/InputTestWorld.h"
#include "tests/support/Harness.h"

namespace {
using Brickvale::DualTouchController;
using Brickvale::Testing::Harness;
using Brickvale::Testing::TestPlayer;
namespace Style = Brickvale::UIStyle;

// Window height in pixels. Expected positions are written as kHeight - y because the y axis is
// flipped on the way in: 290 from the top is 430 from the bottom.
constexpr float kHeight = 720.0f;

// Runs a test's callback inside the frame's Update, for values that have to be read while the
// frame is under way. An empty callback is skipped.
struct RecordReader : Engine::Component {
    std::function<void()> Read;
    void Update() override {
        if (Read) Read();
    }
};

// The touch scheme over a real voxel world, with one interface button in
// the top-right corner and the floating joystick on its own canvas.
class DualTouchTest : public ::testing::Test {
protected:
    // The members are initialised in the order of their declaration. The harness comes first
    // because the others live in its scene, and the environment comes after the input and the
    // player that it is given.
    DualTouchTest()
        : camera(harness.Scene().CreateObject("Main Camera").AddComponent<Engine::Camera>()),
          input(harness.Scene().CreateObject("Input").AddComponent<DualTouchController>()),
          player(harness.Scene().CreateObject("Player").AddComponent<TestPlayer>()),
          env(Brickvale::Testing::MakeVoxelEnvironment(harness.Scene(), input, &player)),
          reader(harness.Scene().CreateObject("Reader").AddComponent<RecordReader>()) {
        camera.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking down at the floor
        Engine::Scene& scene = harness.Scene();
        Engine::GameObject& canvas = Style::CreateCanvas(scene, "Test Canvas", 50);
        // Kept inactive while it is filled, so that the components under it go live with their
        // references already set.
        canvas.SetActive(false);
        Engine::RectTransform& rect = Style::CreateRect(scene, "Ui Button", canvas, {300.0f, 300.0f});
        // Pinned to the top right corner. At 2/3 of a pixel per canvas unit, 300 units are 200
        // pixels, so the button covers x from 1080 to 1280 and y from 0 to 200 in touch
        // coordinates.
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {1.0f, 1.0f};
        Style::AddImage(rect.GetGameObject(), glm::vec4(1.0f));
        button = &rect.GetGameObject().AddComponent<Engine::Button>();
        button->OnClick.AddListener([this] { ++clicks; });

        Engine::RectTransform& widget = Style::CreateRect(scene, "Joystick", canvas, {300.0f, 300.0f});
        widget.AnchorMin = widget.AnchorMax = {0.0f, 0.0f};
        // The resting place of the joystick, to which it returns when the finger lifts.
        widget.AnchoredPosition = {260.0f, 220.0f};
        Engine::RectTransform& knob = Style::CreateRect(scene, "Knob", widget.GetGameObject(), {100.0f, 100.0f});
        joystick = &scene.CreateObject("TouchJoystick", &canvas).AddComponent<Brickvale::TouchJoystick>();
        joystick->_joystick = {&widget, &knob};
        joystick->_canvas = canvas.GetComponent<Engine::Canvas>();
        joystick->_dualTouchController = &input;
        input._touchJoystick = joystick;
        debug = &scene.CreateObject("Debug", &canvas).AddComponent<Engine::Text>();
        input._debug = debug;
        canvas.SetActive(true);
        // The floor is laid only after two frames have run, when the components have had the
        // chance to start.
        harness.Frames(2);
        Brickvale::Testing::FillFloor(env);
    }

    // Whether any frame of the next `frames` saw a tap.
    bool TapWithin(int frames) {
        // Collects over all the frames, since a tap lasts one frame and a single read at the end
        // could miss it.
        bool tapped = false;
        reader.Read = [&] { tapped = tapped || input.DoTap(); };
        harness.Frames(frames);
        // The callback refers to the local flag, so it must not stay installed after this method
        // returns.
        reader.Read = nullptr;
        return tapped;
    }

    Harness harness{"GameScene"};
    Engine::Camera& camera;
    DualTouchController& input;
    TestPlayer& player;
    Voxel::VoxelEnvironment& env;
    RecordReader& reader;
    Engine::Button* button = nullptr;
    Brickvale::TouchJoystick* joystick = nullptr;
    Engine::Text* debug = nullptr;
    int clicks = 0;
};

TEST_F(DualTouchTest, ALookTouchTapsOnlyWhenQuickAndStill) {
    // At 60 frames a second the limit of 0.2 s is 12 frames: 3 frames are 0.05 s and may tap, 13
    // are about 0.217 s and may not.
    const struct {
        const char* name;
        int holdFrames;
        float moveBeforeLift;
        bool tap;
    } cases[] = {
        {"quick and still", 3, 0.0f, true},
        {"quick but moved in its last frame", 3, 20.0f, false},
        {"held 0.25 s", 15, 0.0f, false},
        {"held exactly past 0.2 s", 13, 0.0f, false},
    };
    for (const auto& c : cases) {
        harness.TouchDown(0, 640, 500);
        harness.Frames(1);
        EXPECT_TRUE(input.IsLookTouch(0)) << c.name;
        // One frame of the hold has already run above.
        harness.Frames(c.holdFrames - 1);
        // The move is posted together with the lift, so the movement falls into the touch's last
        // frame.
        if (c.moveBeforeLift != 0.0f) harness.TouchMove(0, 640 + c.moveBeforeLift, 500);
        harness.TouchUp(0, 640 + c.moveBeforeLift, 500);
        // The single frame run here is the one that handles the lift, and the tap shows in it.
        EXPECT_EQ(TapWithin(1), c.tap) << c.name;
        EXPECT_FALSE(input.IsLookTouch(0)) << c.name;
        EXPECT_FALSE(TapWithin(2)) << c.name << ": a tap lasts one frame";
        // A still frame lets the last delta settle back to zero.
        harness.TouchDown(0, 640, 500);
        // Twenty frames are about 0.33 s, too long for a tap, so this extra touch leaves none
        // behind for the next case.
        harness.Frames(20);
        harness.TouchUp(0, 640, 500);
        harness.Frames(1);
    }
}

TEST_F(DualTouchTest, APressOnTheInterfaceNeverLooksOrTaps) {
    harness.TouchDown(0, 1200, 60);
    harness.Frames(1);
    EXPECT_FALSE(input.IsLookTouch(0));
    // A touch that began on the interface stays out of the look even while it moves.
    harness.TouchMove(0, 1190, 70);
    harness.Frames(1);
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(0.0f));
    // Both moves stay inside the button, so the lift still completes its click.
    harness.TouchMove(0, 1200, 60);
    harness.TouchUp(0, 1200, 60);
    EXPECT_FALSE(TapWithin(2));
    EXPECT_EQ(clicks, 1) << "the button itself still hears the press";
}

TEST_F(DualTouchTest, WithTwoLookTouchesTouchZeroDrives) {
    harness.TouchDown(0, 500, 300);
    harness.TouchDown(1, 800, 300);
    harness.Frames(1);
    ASSERT_TRUE(input.IsLookTouch(0));
    ASSERT_TRUE(input.IsLookTouch(1));
    harness.TouchMove(1, 830, 300);
    harness.Frames(1);
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(0.0f)) << "touch 1 moved, touch 0 drives";
    EXPECT_EQ(debug->GetText(), "Zero in use!\n");
    harness.TouchMove(0, 520, 290);
    harness.Frames(1);
    // Going from 300 to 290 is upward on the screen, so the y of the delta is +10 and not -10.
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(20.0f, 10.0f));
    EXPECT_EQ(input.ScreenPosition, glm::vec2(520.0f, kHeight - 290.0f));

    harness.TouchUp(0, 520, 290);
    harness.Frames(1);
    // Touch 1 takes over once touch 0 is gone. Its delta counts from its last position, so 830 to
    // 840 gives 10, not the 40 since it landed.
    harness.TouchMove(1, 840, 300);
    harness.Frames(1);
    EXPECT_EQ(debug->GetText(), "One in use!\n");
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(10.0f, 0.0f));
}

TEST_F(DualTouchTest, WithoutALookTouchTheHighlightIsOffAndTheLookStill) {
    // The middle of the window. With the camera looking straight down, this touch meets the floor
    // and so has a block to highlight.
    harness.TouchDown(0, 640, 360);
    harness.Frames(2);
    EXPECT_TRUE(input.TargetOnBlock);
    EXPECT_TRUE(env.World().Highlight().visible);
    // The 20 pixels of movement arrive in the same frame as the lift, and they must not be left
    // behind as a look delta.
    harness.TouchMove(0, 660, 360);
    harness.TouchUp(0, 660, 360);
    harness.Frames(1);
    EXPECT_FALSE(env.World().Highlight().visible);
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(0.0f));
    EXPECT_EQ(debug->GetText(), "");
}

TEST_F(DualTouchTest, ASecondPressMovesTheSharedStartTime) {
    harness.TouchDown(0, 500, 300);
    harness.Frames(18);  // 0.3 s: touch 0 alone could no longer tap
    harness.TouchDown(1, 800, 300);
    harness.Frames(6);  // 0.1 s after the second press
    // Touch 0 is now 24 frames or 0.4 s old, yet its lift taps, because the time counts from the
    // latest press of either finger, 6 frames ago.
    harness.TouchUp(0, 500, 300);
    EXPECT_TRUE(TapWithin(1));

    harness.Frames(15);  // touch 1 is now 0.35 s old, and so is the shared time
    harness.TouchUp(1, 800, 300);
    // Lifting touch 0 did not restart the shared time, so touch 1 is judged by its own press and
    // is too late.
    EXPECT_FALSE(TapWithin(1));
}

TEST_F(DualTouchTest, TheJoystickTakesOnlyAFingerInItsZone) {
    // Zone: x <= 1280 / 3.5 and y <= 720 / 2.5 from the bottom left.
    const struct {
        const char* name;
        // Pixels from the top left. 1280 / 3.5 is about 365.7, so 365 is still inside and 380 is
        // not. 720 / 2.5 is 288 from the bottom, which is 432 from the top, so 420 lies above the
        // zone.
        float x, y;
        bool drives;
    } cases[] = {
        {"inside", 120, 600, true},
        {"on the corner of the zone", 365, kHeight - 288, true},
        {"right of the zone", 380, 600, false},
        {"above the zone", 120, 420, false},
    };
    for (const auto& c : cases) {
        harness.TouchDown(0, c.x, c.y);
        harness.Frames(1);
        EXPECT_EQ(joystick->MovementFinger().has_value(), c.drives) << c.name;
        // 60 pixels are 90 canvas units out of a radius of 150, enough for a clear movement to the
        // right where the joystick has the finger.
        harness.TouchMove(0, c.x + 60, c.y);
        harness.Frames(1);
        EXPECT_EQ(input.MoveInputAxis.x > 0.0f, c.drives) << c.name;
        harness.TouchUp(0, c.x + 60, c.y);
        harness.Frames(1);
        EXPECT_FALSE(joystick->MovementFinger().has_value()) << c.name;
        // The lift must clear the movement as well as the finger, or the player would keep
        // walking.
        EXPECT_EQ(input.MoveInputAxis, glm::vec2(0.0f)) << c.name;
    }
}

TEST_F(DualTouchTest, ASecondFingerInTheZoneIsIgnored) {
    harness.TouchDown(0, 120, 600);
    harness.Frames(1);
    // Kept as reported and compared later, so the test does not depend on how the finger is
    // identified.
    const auto driver = joystick->MovementFinger();
    ASSERT_TRUE(driver);
    harness.TouchDown(1, 200, 650);
    // The first finger stands still, so any movement seen below could come only from this one.
    harness.TouchMove(1, 260, 650);
    harness.Frames(1);
    EXPECT_EQ(joystick->MovementFinger(), driver);
    EXPECT_EQ(input.MoveInputAxis, glm::vec2(0.0f));
    // Lifting the ignored finger must not let go of the joystick that the first one holds.
    harness.TouchUp(1, 260, 650);
    harness.Frames(1);
    EXPECT_EQ(joystick->MovementFinger(), driver);
}

TEST_F(DualTouchTest, TheKnobStaysInItsCircle) {
    harness.TouchDown(0, 120, 600);
    harness.Frames(1);
    // Read after a frame has run, when the widget has already moved to the finger.
    const glm::vec2 centre = joystick->_joystick.RectTransform->CanvasPosition();
    // 1280 x 720 on a 1920 x 1080 canvas: 2/3 of a pixel per canvas unit; radius 150 units = 100 px.
    const struct {
        float dx, dy;
        // The knob's offset in canvas units, y upward. 50 px are 75 units. 400 px would be 600 and
        // are cut to 150. The diagonal is cut to the same length, 150 / sqrt(2) = 106.066 on each
        // axis, and its y turns positive because the finger went up.
        glm::vec2 knob;
    } cases[] = {
        {50, 0, {75.0f, 0.0f}},
        {400, 0, {150.0f, 0.0f}},
        {-300, -300, {-106.066f, 106.066f}},
        {0, 0, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        // Each position counts from where the finger landed, not from the case before.
        harness.TouchMove(0, 120 + c.dx, 600 + c.dy);
        harness.Frames(1);
        const glm::vec2 knob = joystick->_joystick.Knob->AnchoredPosition;
        EXPECT_NEAR(knob.x, c.knob.x, 0.1f);
        EXPECT_NEAR(knob.y, c.knob.y, 0.1f);
        // The small margins here and below allow for rounding in the length of a clamped vector.
        EXPECT_LE(glm::length(knob), 150.0f + 1e-3f);
        EXPECT_LE(glm::length(input.MoveInputAxis), 1.0f + 1e-5f);
        // The movement is the knob's offset over the radius: 75 of 150 gives 0.5, and the rim
        // gives 1.
        EXPECT_NEAR(input.MoveInputAxis.x, c.knob.x / 150.0f, 1e-3f);
    }
    EXPECT_EQ(joystick->_joystick.RectTransform->CanvasPosition(), centre) << "the widget stays where the finger landed";
    harness.TouchUp(0, 120, 600);
    harness.Frames(1);
    EXPECT_EQ(joystick->_joystick.Knob->AnchoredPosition, glm::vec2(0.0f));
    // After the lift the widget is back at the resting place set by the fixture, ready for the
    // next landing.
    EXPECT_EQ(joystick->_joystick.RectTransform->AnchoredPosition, glm::vec2(260.0f, 220.0f));
}

TEST_F(DualTouchTest, ASwitchedOffJoystickFollowsTheFingerButDoesNotMove) {
    joystick->EnableJoystick = false;
    harness.TouchDown(0, 120, 600);
    harness.TouchMove(0, 220, 600);
    harness.Frames(1);
    // 100 pixels are 150 units, the whole radius, so the joystick itself reports nearly full
    // movement. The switch holds back only what reaches the controller.
    EXPECT_GT(joystick->MovementAmount().x, 0.9f);
    EXPECT_EQ(input.MoveInputAxis, glm::vec2(0.0f));
    // A keyboard still moves the player while the joystick gives nothing.
    harness.KeyDown(Engine::Key::W);
    harness.Frames(1);
    EXPECT_EQ(input.MoveInputAxis, glm::vec2(0.0f, 1.0f));
}

TEST_F(DualTouchTest, TheHeldFlyButtonsFollowPressAndRelease) {
    Engine::Scene& scene = harness.Scene();
    auto& canvas = Style::CreateCanvas(scene, "Fly Canvas", 60);
    // Inactive until the button has its controller, action and highlight, as in the fixture.
    canvas.SetActive(false);
    Engine::RectTransform& rect = Style::CreateRect(scene, "FlyDown", canvas, {200.0f, 200.0f});
    // Hangs from the middle of the top edge. 200 units are about 133 pixels, so it covers x from
    // about 573 to 707 and y from 0 to 133, where the touch at (640, 30) lands.
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.5f, 1.0f};
    Style::AddImage(rect.GetGameObject(), glm::vec4(1.0f));
    auto& hold = rect.GetGameObject().AddComponent<Brickvale::SelectAndHoldButton>();
    hold.DualTouchController = &input;
    // Action 2 drives FlyDown and leaves FlyUpward alone, as the checks below confirm.
    hold._typeAction = 2;
    Engine::GameObject& glow = scene.CreateObject("Glow", &rect.GetGameObject());
    hold._highlight = &glow;
    canvas.SetActive(true);
    // Switched off by hand so that the press is what lights it.
    glow.SetActive(false);
    harness.Frames(1);
    harness.TouchDown(0, 640, 30);
    // Several frames, because the flag has to hold for as long as the finger is down and not just
    // in the frame of the press.
    harness.Frames(3);
    EXPECT_TRUE(input.FlyDown);
    EXPECT_FALSE(input.FlyUpward);
    EXPECT_TRUE(glow.ActiveSelf());
    harness.TouchUp(0, 640, 30);
    harness.Frames(1);
    EXPECT_FALSE(input.FlyDown);
    EXPECT_FALSE(glow.ActiveSelf());
}

TEST_F(DualTouchTest, TheProgressBarShowsThePartDone) {
    Engine::Scene& scene = harness.Scene();
    auto& canvas = Style::CreateCanvas(scene, "Progress Canvas");
    Engine::Slider& slider = Style::CreateProgressBar(scene, "Progress", canvas, {400.0f, 30.0f});
    Engine::Text& text = Style::CreateLabel(scene, "ProgressText", canvas, "", 20.0f, glm::vec4(1.0f), {400.0f, 30.0f});
    input._sliderProgress = &slider;
    input._textProgress = &text;
    // Hidden first, so that showing the bar is the work of SetProgressBuilding. No frame is run in
    // this test: both calls act at once.
    slider.GetGameObject().SetActive(false);
    input.SetProgressBuilding(30, 120);
    EXPECT_TRUE(slider.GetGameObject().ActiveSelf());
    // The first number is what is left, so the bar stands at (120 - 30) / 120 = 0.75 while the
    // text gives 30 of 120.
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    EXPECT_EQ(text.GetText(), "30/120");
    input.DeactiveProgressBuilding();
    EXPECT_FALSE(slider.GetGameObject().ActiveSelf());
}

TEST_F(DualTouchTest, TheFlyAndModeButtonsSwapWithTheirAnimations) {
    Engine::Scene& scene = harness.Scene();
    auto& canvas = Style::CreateCanvas(scene, "Buttons Canvas");
    auto button = [&](const char* name) {
        return &Style::CreateButton(scene, name, canvas, "", {100.0f, 100.0f}, glm::vec4(1.0f));
    };
    input._buttonJump = button("Jump");
    input._buttonActiveFly = button("ActiveFly");
    input._buttonBuilding = button("Building");
    input._buttonHit = button("Hit");
    Engine::GameObject& flyGroup = Style::CreateRect(scene, "JoystickFly", canvas, {100.0f, 200.0f}).GetGameObject();
    // The group starts hidden, as on the ground, so that HandleFly has to bring it up.
    flyGroup.SetActive(false);
    input._joystickFly = &flyGroup;
    // Of the mode buttons only the hit button shows at the start, which the change to mode 2 then
    // reverses.
    input._buttonBuilding->GetGameObject().SetActive(false);
    // The x scale tells how far an animation has gone: 0 is shrunk away, 1 is full size.
    auto scale = [](Engine::Button* b) { return b->GetGameObject().GetTransform().LocalScale().x; };

    input.HandleFly(true);
    // Long enough for the swap to finish; the exact scales below hold only at its end.
    harness.Seconds(0.7f);
    EXPECT_FALSE(input._buttonActiveFly->GetGameObject().ActiveSelf());
    EXPECT_TRUE(flyGroup.ActiveSelf());
    EXPECT_FLOAT_EQ(flyGroup.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(scale(input._buttonJump), 0.0f);

    input.HandleFly(false);
    EXPECT_TRUE(input._buttonJump->GetGameObject().ActiveSelf()) << "jump comes back at once";
    // The way back needs the same wait: the fly group has to shrink before it is switched off, and
    // the jump button has to grow to full size.
    harness.Seconds(0.7f);
    EXPECT_FALSE(flyGroup.ActiveSelf());
    EXPECT_TRUE(input._buttonActiveFly->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(scale(input._buttonActiveFly), 1.0f);
    EXPECT_FLOAT_EQ(scale(input._buttonJump), 1.0f);

    // The screen shows the button of the mode that is not active.
    input.HandleMode(2);
    // The mode buttons are given 0.4 s, a shorter wait than the fly buttons, and must have
    // finished by then.
    harness.Seconds(0.4f);
    EXPECT_FALSE(input._buttonHit->GetGameObject().ActiveSelf());
    EXPECT_TRUE(input._buttonBuilding->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(scale(input._buttonBuilding), 1.0f);
    input.HandleMode(1);
    harness.Seconds(0.4f);
    EXPECT_TRUE(input._buttonHit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(input._buttonBuilding->GetGameObject().ActiveSelf());
    input.HandleMode(0);  // not a mode: nothing moves
    harness.Seconds(0.4f);
    EXPECT_TRUE(input._buttonHit->GetGameObject().ActiveSelf());
}

TEST_F(DualTouchTest, TheInputProviderHandsTheLookDeltaToTheOrbitCamera) {
    auto& provider = harness.Scene().CreateObject("Orbit Input").AddComponent<Brickvale::InputProvider>();
    harness.Frames(1);
    EXPECT_EQ(provider.input, &input) << "taken from the ready world at start";
    harness.TouchDown(0, 640, 360);
    harness.Frames(1);
    harness.TouchMove(0, 652, 355);
    std::vector<glm::vec2> seen;
    // Both axes are read inside the frame, while the delta is fresh. One frame has to give exactly
    // one reading, which the size check confirms.
    reader.Read = [&] { seen.push_back({provider.GetAxisValue(0), provider.GetAxisValue(1)}); };
    harness.Frames(1);
    reader.Read = nullptr;
    ASSERT_EQ(seen.size(), 1u);
    // 640 to 652 is 12 to the right, and 360 to 355 is 5 upward, hence positive.
    EXPECT_EQ(seen[0], glm::vec2(12.0f, 5.0f));
    // Only axes 0 and 1 carry the look; other numbers, negative ones included, answer zero.
    EXPECT_EQ(provider.GetAxisValue(2), 0.0f);
    EXPECT_EQ(provider.GetAxisValue(-1), 0.0f);
    provider.SetEnabled(false);
    // No frame has run since the delta of 12, so the zero comes from switching the provider off
    // and not from a finger at rest.
    EXPECT_EQ(provider.GetAxisValue(0), 0.0f);
    harness.TouchUp(0, 652, 355);
}

}  // namespace

namespace {

// With --touch a desktop mouse plays the touch scheme: the left button is
// finger 0, and a press made with Ctrl held is finger 1.
TEST(MouseAsFingers, TheMouseStandsInForOneFingerAndCtrlForTheSecond) {
    Brickvale::Testing::HarnessOptions options;
    // Has to be set before the harness is built, as it is handed over in the constructor.
    options.Touch = true;
    Harness harness("GameScene", options);
    const Engine::InputDevices& devices = *Engine::InputDevices::Current();
    const struct {
        const char* name;
        bool ctrl;
        int finger;
    } cases[] = {{"plain press", false, 0}, {"Ctrl press", true, 1}};
    for (const auto& c : cases) {
        // Ctrl goes down before the mouse button, because the finger is chosen at the press, and
        // it is released only after the button is up.
        if (c.ctrl) harness.KeyDown(Engine::Key::LeftCtrl);
        harness.MouseDown(400, 300);
        harness.Frames(1);
        auto touches = devices.ActiveTouches();
        ASSERT_EQ(touches.size(), 1u) << c.name;
        EXPECT_EQ(touches[0].PointerId, c.finger) << c.name;
        EXPECT_EQ(touches[0].ScreenPosition, glm::vec2(400.0f, kHeight - 300.0f)) << c.name;
        harness.MouseMoveTo(430, 310);
        harness.Frames(1);
        // The list is fetched again after each frame; the copy held from before would not show the
        // move.
        touches = devices.ActiveTouches();
        ASSERT_EQ(touches.size(), 1u) << c.name;
        EXPECT_EQ(touches[0].ScreenPosition, glm::vec2(430.0f, kHeight - 310.0f)) << c.name;
        harness.MouseUp(430, 310);
        if (c.ctrl) harness.KeyUp(Engine::Key::LeftCtrl);
        // Gives the lifted finger time to leave the list, so the next case starts with none down.
        harness.Frames(2);
        EXPECT_TRUE(devices.ActiveTouches().empty()) << c.name;
    }
}

}  // namespace
