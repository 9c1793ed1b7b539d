/*
 * Feeds simulated key, mouse and scroll events to the keyboard and mouse scheme and checks the
 * fields it publishes for the player controller. The fixture builds a scene with a camera, player,
 * voxel world and screen stack; the world calls the input's Init in its first frame, so a test has
 * to run that frame before input can arrive. Some flags last a single frame, so a component
 * samples them during Update, before the late step clears them. The closing tests check the choice
 * between touch and keyboard, which has to be made before the first frame.
 */
#include "game/input/InputSchemeChoice.h"
#include "game/input/KeyboardMouseController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <cmath>
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UIManager.h"
#include "tests/game/input/InputTestBodies.h"
#include "tests/game/input/InputTestWorld.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

namespace {
using Brickvale::CurrentAction;
using Brickvale::InputControllerBase;
using Brickvale::KeyboardMouseController;
using Brickvale::Testing::Harness;
using Brickvale::Testing::TestPlayer;
using Engine::Key;
using Engine::MouseButton;

// Reads the record during Update, after the controller's own step, as the
// player controller does.
struct RecordReader : Engine::Component {
    std::function<void()> Read;
    void Update() override {
        // Read is empty except while a test is sampling, and calling an empty std::function
        // throws, hence the check.
        if (Read) Read();
    }
};

// Holds a scene with the input scheme wired to a world, a player and a screen stack. The
// constructor runs no frame, so a test can still change the scene or look at the input before
// Init.
class KeyboardMouseTest : public ::testing::Test {
protected:
    KeyboardMouseTest()
        : camera(harness.Scene().CreateObject("Main Camera").AddComponent<Engine::Camera>()),
          input(harness.Scene().CreateObject("Input").AddComponent<KeyboardMouseController>()),
          player(harness.Scene().CreateObject("Player").AddComponent<TestPlayer>()),
          env(Brickvale::Testing::MakeVoxelEnvironment(harness.Scene(), input, &player)),
          reader(harness.Scene().CreateObject("Reader").AddComponent<RecordReader>()) {
        camera.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        // The real screen stack with a home screen and the three the keys open.
        Engine::GameObject& root = harness.Scene().CreateObject("Screens");
        // The root stays inactive until the manager has its screen list, so the manager first
        // becomes active with _prefabUIStack already filled.
        root.SetActive(false);
        for (const char* name : {"Home", "Inventory", "Shop", "Settings"}) {
            Engine::GameObject& screen = harness.Scene().CreateObject(name, &root);
            screen.SetActive(false);
            screens.push_back(&screen.AddComponent<Brickvale::UIStack>());
        }
        stack = &root.AddComponent<Brickvale::UIManager>();
        stack->_prefabUIStack = screens;
        root.SetActive(true);
        // The indexes follow the name list above: 0 is Home, which no key here opens, 1 is
        // Inventory, 2 is Shop and 3 is Settings. Reordering the names would silently swap the
        // screens that the tests compare.
        input._uiManager = stack;
        input._inventoryManager = screens[1];
        input._buildingShop = screens[2];
        input._settingPanel = screens[3];
    }

    // The world initialises and calls Init on the first frame, whose step is
    // skipped; the second frame is an ordinary one.
    void InitAndSettle() {
        harness.Frames(2);
        // The floor can only be laid once the world has initialised, so this has to follow the
        // frames.
        Brickvale::Testing::FillFloor(env);
    }

    // What the reader saw of one field in each of the next `frames` frames.
    template <typename T>
    std::vector<T> Watch(T InputControllerBase::*field, int frames) {
        // Sampling inside Update catches one-frame flags that are already false again by the time
        // Frames returns. The result has one entry per frame, oldest first.
        std::vector<T> seen;
        reader.Read = [&] { seen.push_back(input.*field); };
        harness.Frames(frames);
        // The callback refers to the local vector, so it has to be dropped before returning; a
        // later frame would otherwise write to a destroyed object.
        reader.Read = nullptr;
        return seen;
    }

    // Declared first because members are initialised in declaration order and the references below
    // are bound to objects created in this harness's scene. For the same reason input and player
    // come before env, which is built from them.
    Harness harness{"GameScene"};
    Engine::Camera& camera;
    KeyboardMouseController& input;
    TestPlayer& player;
    Voxel::VoxelEnvironment& env;
    RecordReader& reader;
    std::vector<Brickvale::UIStack*> screens;
    Brickvale::UIManager* stack = nullptr;
};

// Before the first frame there is no controller object at all. A key pressed ahead of Init is not
// delivered afterwards, so the player does not jump on entering the world with Space held.
TEST_F(KeyboardMouseTest, NothingArrivesBeforeTheWorldInitialises) {
    EXPECT_FALSE(input.Initialized);
    EXPECT_EQ(input.Controller(), nullptr);
    // The key goes down in the frame the world initialises, before Init.
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    EXPECT_TRUE(input.Initialized);
    EXPECT_FALSE(input.Jump);
}

TEST_F(KeyboardMouseTest, TheFrameAfterInitIsSkipped) {
    harness.Frames(1);  // the world initialises and calls Init
    Brickvale::Testing::FillFloor(env);
    EXPECT_TRUE(input.Initialized);
    EXPECT_TRUE(input.enabled());
    // Init again, as the world would on a fresh start: the next step is skipped.
    input.Init();
    // Init arms the skip at once, before any frame has run, so the events queued below all fall
    // into the ignored frame.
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
    EXPECT_FALSE(input.TargetOnBlock);
    // The step that aims the ray did not run, so there is neither a target nor a highlight,
    // although the pointer is already over the floor.
    EXPECT_FALSE(env.World().Highlight().visible);

    harness.MouseUp(640, 700);
    harness.Click(640, 700);
    // The list still begins with the false of the skipped frame, so this looks for a tap anywhere
    // in it. The button was released first so that the new click is a fresh press.
    EXPECT_NE(std::find(taps.begin(), taps.end(), true), taps.end());
    EXPECT_TRUE(input.TargetOnBlock);
}

// Disabling the input clears the continuous values but not a jump that nobody has consumed yet.
// The reader here leaves Jump alone, so it is still pending in the next frame.
TEST_F(KeyboardMouseTest, DisabledZeroesMovementLookAndScrollButKeepsAPendingJump) {
    InitAndSettle();
    harness.KeyDown(Key::W);
    harness.KeyDown(Key::Space);
    harness.Scroll(2.0f);
    harness.Frames(1);
    // These are ASSERTs because the zeros expected below would prove nothing if the values had
    // never been set.
    ASSERT_EQ(input.MoveInputAxis, glm::vec2(0, 1));
    ASSERT_EQ(input.MouseScrollWheel, 2.0f);
    ASSERT_TRUE(input.Jump);

    input.SetInputEnabled(false);
    harness.Scroll(3.0f);
    std::vector<std::string> seen;
    reader.Read = [&] {
        // std::to_string prints a float with six decimals, so a zeroed field reads "0.000000". W
        // is still held down here, which shows that the zero does not come from a key release.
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

// FlyUpward follows the state of the key, while Jump follows the press. Over 20 frames of holding
// Space the reader sees FlyUpward 20 times but Jump once, and only a release followed by a new
// press brings the second jump.
TEST_F(KeyboardMouseTest, HoldingSpaceKeepsFlyUpwardWhileJumpComesOncePerPress) {
    InitAndSettle();
    int jumps = 0;
    std::vector<bool> flying;
    reader.Read = [&] {
        if (input.Jump) ++jumps;
        // Without this reset a jump left pending would be counted again in the following frame,
        // and the total would no longer be the number of presses.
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

// A click that lands on the UI must not also act on the world behind it. The same test then clicks
// at (640, 500), away from the button, to show that taps do work in this scene.
TEST_F(KeyboardMouseTest, ALeftClickOverAButtonNeverTaps) {
    // A real button on a canvas whose units are window pixels.
    auto& canvasObject = harness.Scene().CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.ReferenceResolution = {1280.0f, 720.0f};
    canvasObject.AddComponent<Engine::RectTransform>();
    auto& buttonObject = harness.Scene().CreateObject("Button", &canvasObject);
    auto& rect = buttonObject.AddComponent<Engine::RectTransform>();
    rect.SizeDelta = {200.0f, 100.0f};
    rect.SetCanvasPosition(canvas.WindowToCanvas({150.0f, 100.0f}));
    buttonObject.AddComponent<Engine::Image>();
    int clicks = 0;
    buttonObject.AddComponent<Engine::Button>().OnClick.AddListener([&] { ++clicks; });
    InitAndSettle();

    // Set beforehand so that the flag tells the two clicks apart: the one on the button leaves it
    // true, the one on the world clears it.
    player.isInteracting = true;
    std::vector<bool> taps;
    reader.Read = [&] { taps.push_back(input.DoTap()); };
    harness.Click(150, 100);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(taps.begin(), taps.end(), true), 0);
    EXPECT_TRUE(player.isInteracting);

    harness.Click(640, 500);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(taps.begin(), taps.end(), true), 1);
    EXPECT_FALSE(player.isInteracting);
}

// The tap is one frame; the hold lasts while the right button is down.
TEST_F(KeyboardMouseTest, LeftAndRightClickInOneFrameGiveTapAndAHoldUntilRelease) {
    InitAndSettle();
    // The left button is never released in this test, so frames two and three also show that
    // holding it does not repeat the tap.
    harness.MouseDown(640, 500, MouseButton::Left);
    harness.MouseDown(640, 500, MouseButton::Right);
    std::vector<std::string> seen;
    reader.Read = [&] { seen.push_back(std::string(input.DoTap() ? "tap" : "-") + (input.DoHold() ? "+hold" : "")); };
    harness.Frames(3);
    harness.MouseUp(640, 500, MouseButton::Right);
    harness.Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"tap+hold", "-+hold", "-+hold", "-", "-"}));
}

// Placing blocks and filling a building are both building; back from
// hitting the desktop places blocks.
TEST_F(KeyboardMouseTest, QSwapsBuildAndHitAndLeavesOtherActionsAlone) {
    InitAndSettle();
    const std::vector<std::pair<CurrentAction, CurrentAction>> cases = {
        {CurrentAction::Block, CurrentAction::Hit},
        {CurrentAction::Build, CurrentAction::Hit},
        {CurrentAction::Hit, CurrentAction::Block},
        {CurrentAction::PreviewBuilding, CurrentAction::PreviewBuilding},
    };
    for (const auto& [before, after] : cases) {
        // Setting the action anew for each case keeps the result of the previous press out of it.
        // Hit always returns to Block, so starting from Build and pressing Q twice would end in
        // Block.
        player.Action = before;
        harness.PressKey(Key::Q);
        EXPECT_EQ(player.Action, after) << static_cast<int>(before);
    }
}

// Each key stays down for two frames, and its flag must read true and then false: holding the key
// does not raise it again. The pointer to member lets one loop check different fields of the
// record.
TEST_F(KeyboardMouseTest, OneFrameFlagsComeWithTheirKeyAndGoInTheLateStep) {
    InitAndSettle();
    struct Case {
        Key Pressed;
        bool InputControllerBase::*Flag;
        const char* Name;
    };
    // The digits do not follow the names in order: BoxThree sits on 5, while 3 and 4 raise
    // ActionToolSaveModel and ActionLoadModel.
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
        // One frame with the key up lets the release through before the next key goes down.
        harness.Frames(1);
    }
    EXPECT_TRUE(player.isInteracting);  // the cursor key set it
}

// B still opens the shop, as the next test shows, but it must not raise ActionBuildModel as well.
// The flag is sampled during the frame, since a look afterwards could miss a one-frame value.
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
    EXPECT_EQ(stack->Top(), screens[2]);
    harness.PressKey(Key::B);  // already on top: nothing changes
    EXPECT_EQ(stack->Stack().size(), 1u);
    harness.PressKey(Key::I);
    EXPECT_EQ(stack->Top(), screens[1]);
    harness.PressKey(Key::Escape);
    EXPECT_EQ(stack->Top(), screens[3]);
    // The stack lists screens from the bottom up in the order they were opened, so a new screen
    // covers the earlier ones without closing them. Home is absent because nothing opened it.
    EXPECT_EQ(stack->Stack(), (std::vector<Brickvale::UIStack*>{screens[2], screens[1], screens[3]}));
    harness.PressKey(Key::M);
    harness.PressKey(Key::C);
    // M and C are pressed with three screens open and still reach the player.
    EXPECT_EQ(player.MiniMapToggles, std::vector<bool>{true});
    EXPECT_EQ(player.CameraModeChanges, 1);
}

// Each failing command logs its own name with the reason, and the failure stays inside that
// command: Space still gives a jump afterwards.
TEST_F(KeyboardMouseTest, AMissingScreenStackIsLoggedAndTheGameGoesOn) {
    InitAndSettle();
    input._uiManager = nullptr;
    Brickvale::Testing::LogCapture log;
    harness.PressKey(Key::B);
    harness.PressKey(Key::I);
    EXPECT_TRUE(log.Contains("Open Building Shop: The input controller has no screen stack"));
    EXPECT_TRUE(log.Contains("ToggleInventory: The input controller has no screen stack"));
    EXPECT_TRUE(stack->Stack().empty());
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    EXPECT_TRUE(input.Jump);
}

// The tutorial is built without an inventory or a shop: their keys do nothing there.
TEST_F(KeyboardMouseTest, TheKeyOfAScreenTheSceneLacksDoesNothing) {
    InitAndSettle();
    input._buildingShop = nullptr;
    input._inventoryManager = nullptr;
    input._settingPanel = nullptr;
    Brickvale::Testing::LogCapture log;
    harness.PressKey(Key::B);
    harness.PressKey(Key::I);
    harness.PressKey(Key::Escape);
    // The streamed front() is evaluated only when the check fails, which means only when there is
    // a line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_TRUE(stack->Stack().empty());
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    EXPECT_TRUE(input.Jump);
}

// The ray is cast in scene space but cells are numbered in world space, and the two differ by the
// pivot once the origin has shifted. With a pivot of zero a forgotten correction would go
// unnoticed, hence the ASSERT on it.
TEST_F(KeyboardMouseTest, TargetingCastsAPivotCorrectedRayAndHighlightsTheHit) {
    InitAndSettle();
    // Shift the origin without moving the scene: scene and world now differ.
    env.World().ShiftOrigin({32.0, 0.0, -16.0});
    const glm::dvec3 pivot = env.World().WorldPivot();
    ASSERT_NE(pivot, glm::dvec3(0.0));
    Brickvale::Testing::FillFloor(env);
    camera.GetTransform().SetPosition({3.0f, 10.0f, 4.0f});
    harness.MouseMoveTo(640, 700);  // low on the screen: the ray goes down
    harness.Frames(1);

    // Where the camera's own ray meets the floor's top, in world cells.
    const Engine::Ray ray = camera.ScreenPointToRay({640.0f, 700.0f});
    // The floor fills the cells at y = -1, so its top is the plane y = 0. The ray reaches it after
    // -Origin.y / Direction.y units, which is positive because the camera is above and the ray
    // points down.
    const glm::dvec3 scenePoint =
        glm::dvec3(ray.Origin) + glm::dvec3(ray.Direction) * static_cast<double>(-ray.Origin.y / ray.Direction.y);
    // Subtracting the pivot turns a scene point into a world point. The floor call matters for
    // negative values: with a pivot x of 32, scene x 3.5 gives -28.5, which lies in cell -29,
    // while a plain cast would give -28.
    const glm::ivec3 expectedCell{static_cast<int>(std::floor(scenePoint.x - pivot.x)), -1,
                                  static_cast<int>(std::floor(scenePoint.z - pivot.z))};
    EXPECT_TRUE(input.TargetOnBlock);
    EXPECT_EQ(input.TargetVoxelHitInfo.voxelPosition, expectedCell);
    EXPECT_EQ(input.TargetVoxelHitInfo.normal, glm::vec3(0, 1, 0));
    const Voxel::VoxelHighlightState& highlight = env.World().Highlight();
    EXPECT_TRUE(highlight.visible);
    EXPECT_EQ(highlight.cell, expectedCell);
    EXPECT_EQ(highlight.color, glm::vec4(1.0f));
    EXPECT_EQ(highlight.edgeWidth, 10.0f);

    harness.MouseMoveTo(640, 10);  // the sky
    harness.Frames(1);
    EXPECT_FALSE(input.TargetOnBlock);
    EXPECT_FALSE(env.World().Highlight().visible);
}

// The player's body sits five units along the ray, before the floor, and must not block the aim. A
// crate at three units does block it, and is then reported as the hit instead of a block.
TEST_F(KeyboardMouseTest, TheRayPassesThePlayersOwnBodyButNotOthers) {
    InitAndSettle();
    // A body on the ray, five units out from the camera.
    const Engine::Ray ray = camera.ScreenPointToRay({640.0f, 700.0f});
    player.GetTransform().SetPosition(ray.At(5.0f));
    Brickvale::Testing::AddBoxCollider(player.GetGameObject());
    harness.MouseMoveTo(640, 700);
    harness.Frames(1);
    EXPECT_TRUE(input.TargetOnBlock);
    // Collider 0 goes with a hit on the terrain; the crate below gives a nonzero one.
    EXPECT_EQ(input.TargetVoxelHitInfo.collider, 0u);

    auto& crate = harness.Scene().CreateObject("Crate");
    crate.GetTransform().SetPosition(ray.At(3.0f));
    Brickvale::Testing::AddBoxCollider(crate);
    harness.Frames(1);
    EXPECT_FALSE(input.TargetOnBlock);
    EXPECT_NE(input.TargetVoxelHitInfo.collider, 0u);
}

TEST_F(KeyboardMouseTest, TargetingReachesOneHundredUnits) {
    InitAndSettle();
    // Straight ahead along +z from the near plane: a wall 100.9 units away is
    // out of reach, one 98.9 units away is hit.
    Voxel::VoxelWorld& world = env.World();
    const Voxel::VoxelType* stone = world.Types().Find("Stone");
    // The centre of the 1280 by 720 window, so the ray runs level at the camera's height of 10,
    // through the middle of walls that span y 8 to 12.
    harness.MouseMoveTo(640, 360);
    // The near face of cell 101 is at z = 101 and the ray starts 0.1 ahead of the camera, which
    // gives the 100.9. This wall stays standing, so the z check at the end confirms that the
    // nearer one was hit.
    world.VoxelPlaceBox({-2, 8, 101}, {2, 12, 101}, stone);
    harness.Frames(1);
    EXPECT_FALSE(input.TargetOnBlock);
    world.VoxelPlaceBox({-2, 8, 99}, {2, 12, 99}, stone);
    harness.Frames(1);
    EXPECT_TRUE(input.TargetOnBlock);
    EXPECT_EQ(input.TargetVoxelHitInfo.voxelPosition.z, 99);
}

// GetCameraRay throws when called directly, but inside the frame the exception is caught and
// logged, so the frame completes. Values written earlier in the step survive, which makes the
// order of look first and ray second part of the contract.
TEST_F(KeyboardMouseTest, WithoutACameraTheStepStopsAndSaysSo) {
    camera.GetGameObject().SetActive(false);
    InitAndSettle();
    EXPECT_THROW(input.GetCameraRay(), std::runtime_error);
    // Created after settling, so the expected message has to come from the frame below and not
    // from an earlier one.
    Brickvale::Testing::LogCapture log;
    harness.MouseDelta(5, 0);
    harness.Frames(1);
    EXPECT_TRUE(log.Contains("Input step failed: No camera to aim the input's ray through"));
    EXPECT_EQ(input.CurrentRotateDeltaInput, glm::vec2(5, 0));  // set before the ray
}

TEST_F(KeyboardMouseTest, NamedButtonsAlwaysAnswerFalse) {
    InitAndSettle();
    // Shift is held so that the queries are made while a key that the scheme does react to is
    // down.
    harness.KeyDown(Key::LeftShift);
    harness.Frames(1);
    for (int code = 0; code < InputControllerBase::NamedButtonCount; ++code) {
        EXPECT_FALSE(input.GetButton(code));
        EXPECT_FALSE(input.GetButtonDown(code));
        EXPECT_FALSE(input.GetButtonUp(code));
        EXPECT_FALSE(input.GetButtonClick(code));
    }
}

// SetEnabled switches the whole action asset off, so even a key press does not get through, unlike
// SetInputEnabled, which leaves a pending jump in place.
TEST_F(KeyboardMouseTest, SwitchingOffDisablesTheAssetAndInitEnablesItAgain) {
    InitAndSettle();
    input.SetEnabled(false);
    harness.PressKey(Key::Space);
    EXPECT_FALSE(input.Jump);
    EXPECT_FALSE(input.Controller()->asset().enabled());
    input.SetEnabled(true);
    InputController* first = input.Controller();
    input.Init();
    // Uses up the frame that is skipped after Init, so the press below falls into an ordinary one.
    harness.Frames(1);
    EXPECT_EQ(input.Controller(), first);  // built once
    harness.PressKey(Key::Space);
    EXPECT_TRUE(input.Jump);
}

// Keeps the calls in the order they arrive, so a test can check both which operation ran and the
// sequence.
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

namespace {

// A scheme that only counts its Init, standing in for the touch scheme.
struct CountingScheme : Brickvale::InputControllerBase {
    int Inits = 0;
    void Init() override {
        InputControllerBase::Init();
        ++Inits;
    }
    void UpdateInputState() override {}
    void LatedUpdateInputState() override {}
};

TEST(InputSchemeChoice, TheWorldInitialisesExactlyOneScheme) {
    // Each pass builds its own harness, so a scheme initialised or deactivated in one pass cannot
    // affect the other.
    for (const bool touchDevice : {false, true}) {
        Harness harness{"GameScene"};
        auto& touch = harness.Scene().CreateObject("Touch").AddComponent<CountingScheme>();
        auto& keyboard = harness.Scene().CreateObject("Keyboard").AddComponent<KeyboardMouseController>();
        auto& env = Brickvale::Testing::MakeVoxelEnvironment(harness.Scene(), keyboard, nullptr);
        // Has to run before the first frame: the world calls Init on whatever env.input points to
        // then. The environment starts with the keyboard, so the touch pass shows that the pointer
        // is really replaced.
        Brickvale::InputControllerBase* chosen = Brickvale::ChooseInputScheme(env, &touch, &keyboard, touchDevice);
        harness.Frames(2);
        EXPECT_EQ(env.input, chosen);
        EXPECT_EQ(touch.Inits, touchDevice ? 1 : 0);
        EXPECT_EQ(keyboard.Initialized, !touchDevice);
        EXPECT_EQ(touch.GetGameObject().ActiveSelf(), touchDevice);
        EXPECT_EQ(keyboard.GetGameObject().ActiveSelf(), !touchDevice);
    }
}

// The device asks for touch, but with no touch scheme in the scene the keyboard is chosen and
// initialised.
TEST(InputSchemeChoice, AMissingSchemeFallsBackToTheOther) {
    Harness harness{"GameScene"};
    auto& keyboard = harness.Scene().CreateObject("Keyboard").AddComponent<KeyboardMouseController>();
    auto& env = Brickvale::Testing::MakeVoxelEnvironment(harness.Scene(), keyboard, nullptr);
    EXPECT_EQ(Brickvale::ChooseInputScheme(env, nullptr, &keyboard, true), &keyboard);
    harness.Frames(1);
    EXPECT_TRUE(keyboard.Initialized);
}

}  // namespace
