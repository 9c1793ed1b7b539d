#include "game/input/KeyboardMouseController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "tests/game/input/InputTestWorld.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

namespace {
using Brickvale::CurrentAction;
using Brickvale::InputControllerBase;
using Brickvale::InputWorld;
using Brickvale::KeyboardMouseController;
using Brickvale::Testing::Harness;
using Brickvale::Testing::TestWorld;
using Engine::Key;
using Engine::MouseButton;

// Reads the record during Update, after the controller's own step, as the
// player controller does.
struct RecordReader : Engine::Component {
    std::function<void()> Read;
    void Update() override {
        if (Read) Read();
    }
};

class KeyboardMouseTest : public ::testing::Test {
protected:
    KeyboardMouseTest()
        : world(harness.Scene().Services().Add<InputWorld, TestWorld>()),
          input(harness.Scene().CreateObject("Input").AddComponent<KeyboardMouseController>()),
          reader(harness.Scene().CreateObject("Player").AddComponent<RecordReader>()) {
        world.Active = &input;
        input._uiManager = &stack;
        input._inventoryManager = &inventory;
        input._buildingShop = &shop;
        input._settingPanel = &settings;
        harness.Frames(1);
    }

    // Init as the world engine does, then step past the skipped frame.
    void InitAndSettle() {
        input.Init();
        harness.Frames(1);
    }

    // What the reader saw of one field in each of the next `frames` frames.
    template <typename T>
    std::vector<T> Watch(T InputControllerBase::*field, int frames) {
        std::vector<T> seen;
        reader.Read = [&] { seen.push_back(input.*field); };
        harness.Frames(frames);
        reader.Read = nullptr;
        return seen;
    }

    Harness harness{"Menu"};
    TestWorld& world;
    KeyboardMouseController& input;
    RecordReader& reader;
    Brickvale::Testing::TestScreenStack stack;
    Brickvale::Testing::TestScreen inventory{3}, shop{5}, settings{9};
};

TEST_F(KeyboardMouseTest, NothingArrivesBeforeInit) {
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    EXPECT_FALSE(input.Jump);
    EXPECT_FALSE(input.Initialized);
    EXPECT_EQ(input.Controller(), nullptr);
}

TEST_F(KeyboardMouseTest, TheFrameAfterInitIsSkipped) {
    input.Init();
    EXPECT_TRUE(input.Initialized);
    EXPECT_TRUE(input.enabled());
    EXPECT_TRUE(input.IgnoresThisFrame());
    harness.MouseMoveTo(640, 700);
    harness.MouseDelta(30, 0);
    harness.MouseDown(640, 700);
    std::vector<bool> taps;
    std::vector<glm::vec2> looks;
    std::vector<glm::vec2> positions;
    reader.Read = [&] {
        taps.push_back(input.DoTap());
        looks.push_back(input.CurrentRotateDeltaInput);
        positions.push_back(input.ScreenPosition);
    };
    harness.Frames(1);
    // Handlers still wrote what they write directly.
    EXPECT_EQ(positions.back(), glm::vec2(640, 20));
    EXPECT_FALSE(taps.back());
    EXPECT_EQ(looks.back(), glm::vec2(0.0f));
    EXPECT_TRUE(world.Casts.empty());

    harness.MouseUp(640, 700);
    harness.Click(640, 700);
    EXPECT_NE(std::find(taps.begin(), taps.end(), true), taps.end());
    EXPECT_FALSE(world.Casts.empty());
}

TEST_F(KeyboardMouseTest, DisabledZeroesMovementLookAndScrollButKeepsAPendingJump) {
    InitAndSettle();
    harness.KeyDown(Key::W);
    harness.KeyDown(Key::Space);
    harness.Scroll(2.0f);
    harness.Frames(1);
    ASSERT_EQ(input.MoveInputAxis, glm::vec2(0, 1));
    ASSERT_EQ(input.MouseScrollWheel, 2.0f);
    ASSERT_TRUE(input.Jump);

    input.SetInputEnabled(false);
    harness.Scroll(3.0f);
    std::vector<std::string> seen;
    reader.Read = [&] {
        seen.push_back(std::to_string(input.MoveInputAxis.y) + " " + std::to_string(input.MouseScrollWheel) + " " +
                       std::to_string(input.CurrentRotateDeltaInput.x) + " " + (input.Jump ? "jump" : "-"));
    };
    harness.Frames(1);
    EXPECT_EQ(seen.back(), "0.000000 0.000000 0.000000 jump");

    // The scheme's step runs after the zeroing and may set the look again.
    harness.MouseDelta(12, 0);
    harness.Frames(1);
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(12, 0));
}

TEST_F(KeyboardMouseTest, HoldingSpaceKeepsFlyUpwardWhileJumpComesOncePerPress) {
    InitAndSettle();
    int jumps = 0;
    std::vector<bool> flying;
    reader.Read = [&] {
        if (input.Jump) ++jumps;
        input.Jump = false;  // the player controller consumes it
        flying.push_back(input.FlyUpward);
    };
    harness.KeyDown(Key::Space);
    harness.Frames(20);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(std::count(flying.begin(), flying.end(), true), 20);
    harness.KeyUp(Key::Space);
    harness.Frames(1);
    EXPECT_FALSE(flying.back());
    harness.PressKey(Key::Space, 3);
    EXPECT_EQ(jumps, 2);

    harness.KeyDown(Key::LeftShift);
    harness.Frames(5);
    EXPECT_TRUE(input.FlyDown);
    harness.KeyUp(Key::LeftShift);
    harness.Frames(1);
    EXPECT_FALSE(input.FlyDown);
}

TEST_F(KeyboardMouseTest, ALeftClickOverTheInterfaceNeverTaps) {
    InitAndSettle();
    auto& devices = *harness.Runtime().Services().Get<Engine::InputDevices>();
    // A button in the top left corner of the window (screen points are y up).
    devices.SetPointerOverUI([&devices](int id) {
        const glm::vec2 p = devices.MousePosition();
        return id == Engine::InputDevices::MousePointerId && p.x < 200 && p.y > 620;
    });
    world.Player.Interacting = true;
    std::vector<bool> taps;
    reader.Read = [&] { taps.push_back(input.DoTap()); };
    harness.Click(50, 50);
    EXPECT_EQ(std::count(taps.begin(), taps.end(), true), 0);
    EXPECT_TRUE(world.Player.Interacting);

    harness.Click(640, 500);
    EXPECT_EQ(std::count(taps.begin(), taps.end(), true), 1);
    EXPECT_FALSE(world.Player.Interacting);
}

TEST_F(KeyboardMouseTest, LeftAndRightClickInOneFrameGiveTapAndHoldForOneFrame) {
    InitAndSettle();
    harness.MouseDown(640, 500, MouseButton::Left);
    harness.MouseDown(640, 500, MouseButton::Right);
    std::vector<std::string> seen;
    reader.Read = [&] { seen.push_back(std::string(input.DoTap() ? "tap" : "-") + (input.DoHold() ? "+hold" : "")); };
    harness.Frames(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"tap+hold", "-", "-", "-"}));
}

TEST_F(KeyboardMouseTest, QSwapsBuildAndHitAndLeavesOtherActionsAlone) {
    InitAndSettle();
    const std::vector<std::pair<CurrentAction, CurrentAction>> cases = {
        {CurrentAction::Block, CurrentAction::Block},
        {CurrentAction::Build, CurrentAction::Hit},
        {CurrentAction::Hit, CurrentAction::Build},
        {CurrentAction::PreviewBuilding, CurrentAction::PreviewBuilding},
    };
    for (const auto& [before, after] : cases) {
        world.Player.Action = before;
        harness.PressKey(Key::Q);
        EXPECT_EQ(world.Player.Action, after) << static_cast<int>(before);
    }
}

TEST_F(KeyboardMouseTest, OneFrameFlagsComeWithTheirKeyAndGoInTheLateStep) {
    InitAndSettle();
    struct Case {
        Key Pressed;
        bool InputControllerBase::*Flag;
        const char* Name;
    };
    const std::vector<Case> cases = {
        {Key::Digit1, &InputControllerBase::BoxFirst, "BoxFirst"},
        {Key::Digit2, &InputControllerBase::BoxSecond, "BoxSecond"},
        {Key::Digit5, &InputControllerBase::BoxThree, "BoxThree"},
        {Key::Digit3, &InputControllerBase::ActionToolSaveModel, "ActionToolSaveModel"},
        {Key::F, &InputControllerBase::ToggleFly, "ToggleFly"},
        {Key::Digit4, &InputControllerBase::ActionLoadModel, "ActionLoadModel"},
        {Key::R, &InputControllerBase::ActionTesting, "ActionTesting"},
        {Key::Tab, &InputControllerBase::ModeSelect, "ModeSelect"},
        {Key::LeftAlt, &InputControllerBase::ActiveCursor, "ActiveCursor"},
        {Key::Z, &InputControllerBase::AnyKey, "AnyKey"},
    };
    for (const Case& c : cases) {
        harness.KeyDown(c.Pressed);
        const auto down = Watch(c.Flag, 2);
        EXPECT_EQ(down, (std::vector<bool>{true, false})) << c.Name;
        harness.KeyUp(c.Pressed);
        harness.Frames(1);
    }
    EXPECT_TRUE(world.Player.Interacting);  // the cursor key set it
}

TEST_F(KeyboardMouseTest, BuildPreviewAndSaveKeysHaveNoHandlerHere) {
    InitAndSettle();
    for (Key key : {Key::B, Key::P, Key::F5}) {
        harness.KeyDown(key);
        EXPECT_EQ(Watch(&InputControllerBase::ActionBuildModel, 1), std::vector<bool>{false});
        harness.KeyUp(key);
        harness.Frames(1);
    }
    EXPECT_FALSE(input.ActionPreviewModel);
    EXPECT_FALSE(input.SaveGame);
}

TEST_F(KeyboardMouseTest, KeysOpenTheirScreensAndCommands) {
    InitAndSettle();
    harness.PressKey(Key::B);
    harness.PressKey(Key::I);
    harness.PressKey(Key::Escape);
    EXPECT_EQ(stack.Pushed, (std::vector<int>{5, 3, 9}));
    harness.PressKey(Key::M);
    harness.PressKey(Key::C);
    EXPECT_EQ(world.Player.MiniMapToggles, std::vector<bool>{true});
    EXPECT_EQ(world.Player.CameraModeChanges, 1);
}

TEST_F(KeyboardMouseTest, AMissingScreenIsLoggedAndTheGameGoesOn) {
    InitAndSettle();
    input._buildingShop = nullptr;
    input._uiManager = nullptr;
    Brickvale::Testing::LogCapture log;
    harness.PressKey(Key::B);
    harness.PressKey(Key::I);
    EXPECT_TRUE(log.Contains("Open Building Shop: The input controller has no screen stack"));
    EXPECT_TRUE(log.Contains("ToggleInventory: The input controller has no screen stack"));
    EXPECT_TRUE(stack.Pushed.empty());
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    EXPECT_TRUE(input.Jump);
}

TEST_F(KeyboardMouseTest, TargetingCastsAPivotCorrectedRayAndHighlightsTheHit) {
    InitAndSettle();
    world.PivotPoint = {100.0, 7.0, -50.0};
    world.Camera.Position = {3.0f, 10.0f, 4.0f};
    input.TargetHitLayerMask = 0x5u;
    harness.MouseMoveTo(640, 700);  // low on the screen: the ray goes down
    harness.Frames(1);
    ASSERT_FALSE(world.Casts.empty());
    const TestWorld::Cast& cast = world.Casts.back();
    EXPECT_EQ(cast.Ray.origin, glm::dvec3(3.0 - 100.0, 10.0, 4.0 + 50.0));
    EXPECT_LT(cast.Ray.direction.y, 0.0);
    EXPECT_EQ(cast.MaxDistance, 100.0f);
    EXPECT_EQ(cast.MinOpacity, 0.0f);
    EXPECT_EQ(cast.Ignored, &world.Player.Collider);
    EXPECT_EQ(cast.LayerMask, 0x5u);
    EXPECT_TRUE(input.TargetOnBlock);
    EXPECT_EQ(input.TargetVoxelHitInfo.voxelIndex, 7);
    ASSERT_FALSE(world.Highlights.empty());
    EXPECT_EQ(world.Highlights.back().Colour, glm::vec4(1.0f));
    EXPECT_EQ(world.Highlights.back().EdgeWidth, 10.0f);
    EXPECT_EQ(world.Highlights.back().Hit.voxelIndex, 7);

    harness.MouseMoveTo(640, 10);  // the sky
    harness.Frames(1);
    EXPECT_FALSE(input.TargetOnBlock);
}

TEST_F(KeyboardMouseTest, WithoutACameraTheStepStopsAndSaysSo) {
    world.HasCamera = false;
    InitAndSettle();
    EXPECT_THROW(input.GetCameraRay(), std::runtime_error);
    Brickvale::Testing::LogCapture log;
    harness.MouseDelta(5, 0);
    harness.Frames(1);
    EXPECT_TRUE(log.Contains("Input step failed: No camera to aim the input's ray through"));
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(5, 0));  // set before the ray
}

TEST_F(KeyboardMouseTest, NamedButtonsAlwaysAnswerFalse) {
    InitAndSettle();
    harness.KeyDown(Key::LeftShift);
    harness.Frames(1);
    for (int code = 0; code < InputControllerBase::NamedButtonCount; ++code) {
        EXPECT_FALSE(input.GetButton(code));
        EXPECT_FALSE(input.GetButtonDown(code));
        EXPECT_FALSE(input.GetButtonUp(code));
        EXPECT_FALSE(input.GetButtonClick(code));
    }
}

TEST_F(KeyboardMouseTest, SwitchingOffDisablesTheAssetAndInitEnablesItAgain) {
    InitAndSettle();
    input.SetEnabled(false);
    harness.PressKey(Key::Space);
    EXPECT_FALSE(input.Jump);
    EXPECT_FALSE(input.Controller()->asset().enabled());
    input.SetEnabled(true);
    InputController* first = input.Controller();
    InitAndSettle();
    EXPECT_EQ(input.Controller(), first);  // built once
    harness.PressKey(Key::Space);
    EXPECT_TRUE(input.Jump);
}

struct ToolRecorder : Brickvale::InputToolModel {
    std::vector<std::string> Calls;
    void ReplaceAllHighlight() override { Calls.push_back("all"); }
    void ReplaceByArea() override { Calls.push_back("area"); }
};

TEST_F(KeyboardMouseTest, ToolKeysRunTheModelToolOperations) {
    ToolRecorder tool;
    input.ToolModel = &tool;
    InitAndSettle();
    harness.PressKey(Key::T);
    harness.PressKey(Key::Y);
    EXPECT_EQ(tool.Calls, (std::vector<std::string>{"all", "area"}));
}

}  // namespace
