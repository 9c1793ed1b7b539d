/*
 * Checks the game's input actions from two sides: what the asset lists, compared in order, and
 * which actions answer when keys, sticks, touches and mouse buttons are injected. The fixture
 * pairs a harness with a fresh wrapper. Actions stay silent until Enable, and posted events reach
 * the listeners as frames run. Two tests stand apart from the fixture: one builds the wrapper from
 * altered asset text and expects an error, the other moves a simple object by keys.
 */
#include "game/input/InputController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "game/input/SimpleController.h"
#include "game/input/SimpleMoving.h"
#include "tests/support/Harness.h"

namespace {
using Brickvale::Testing::Harness;
using Engine::InputAction;
using Engine::Key;
using Context = InputAction::CallbackContext;

// Reads the asset from the content folder so that a test can alter it in memory. A file that does
// not open gives an empty string, which then fails to parse.
std::string AssetText() {
    std::ifstream in(Engine::ContentFolder() / "input" / "InputController.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Logs the action's name each time it is performed, so one log shared by several actions keeps
// their order. The listener holds references to both the log and the action, which must outlive
// the presses. The result is the listener's handle.
int Performs(InputAction& action, std::vector<std::string>& log) {
    return static_cast<int>(
        action.Performed.AddListener([&log, &action](const Context&) { log.push_back(action.name()); }));
}

class InputControllerTest : public ::testing::Test {
protected:
    Harness harness{"GameScene"};
    InputController input;

    // Posts a stick position, to be handled by the next frame. A stick keeps its position until
    // another is posted, so a test has to centre it with zeros.
    void Stick(Engine::GamepadStick stick, float x, float y) {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::GamepadStickMove;
        e.stick = stick;
        e.x = x;
        e.y = y;
        harness.Host().Post(e);
    }
};

TEST_F(InputControllerTest, KeymapBindingsStandInTheAssetOrder) {
    std::vector<std::pair<std::string, std::string>> bindings;
    for (const auto& b : input.Keymap().Get().bindings()) bindings.emplace_back(b.Action, b.Path);
    // Actions and paths in the order of the asset. B appears twice, for KeyBuild and for Open
    // Building Shop with AnyKey between them, and the test of that key sees the three performed in
    // this order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"KeyJump", "<Keyboard>/space"},
        {"KeyBuild", "<Keyboard>/b"},
        {"AnyKey", "<Keyboard>/anyKey"},
        {"ChangeModeCamera", "<Keyboard>/c"},
        {"Preview Model", "<Keyboard>/p"},
        {"Save Game", "<Keyboard>/f5"},
        {"Box First", "<Keyboard>/1"},
        {"Box Second", "<Keyboard>/2"},
        {"ActionToolSaveModel", "<Keyboard>/3"},
        {"ToggleInventory", "<Keyboard>/i"},
        {"FlyDown", "<Keyboard>/shift"},
        {"ToggleFly", "<Keyboard>/f"},
        {"BoxThree", "<Keyboard>/5"},
        {"Open Building Shop", "<Keyboard>/b"},
        {"ModeBuildOrHit", "<Keyboard>/q"},
        {"Setting", "<Keyboard>/escape"},
        {"MiniMap", "<Keyboard>/m"},
        {"ActiveCursor", "<Keyboard>/alt"},
    };
    EXPECT_EQ(bindings, expected);
}

TEST_F(InputControllerTest, MovementBindingsStandInTheAssetOrder) {
    std::vector<std::string> paths;
    for (const auto& b : input.Movement().Get().bindings()) paths.push_back(b.Path);
    // The "2DVector" composite must come straight before its four keys, because parts belong to
    // the composite they follow.
    const std::vector<std::string> expected = {
        "2DVector",
        "<Keyboard>/w",
        "<Keyboard>/s",
        "<Keyboard>/a",
        "<Keyboard>/d",
        "<Gamepad>/leftStick",
        "<Gamepad>/rightStick",
        "<Touchscreen>/touch0/delta",
        "<Mouse>/scroll",
        "<Touchscreen>/touch0/position",
        "<Touchscreen>/touch0/press",
        "<Touchscreen>/touch1/press",
        "<Touchscreen>/touch1/position",
        "<Touchscreen>/touch1/delta",
        "<Mouse>/delta",
        "<Mouse>/position",
    };
    EXPECT_EQ(paths, expected);
    EXPECT_TRUE(input.controlSchemes().empty());
    // The 35 actions of the five maps, the building preview's four keys and
    // the construction's two.
    EXPECT_EQ(std::distance(input.begin(), input.end()), 35 + 4 + 2);
    // With the check set, an action could be performed on being enabled, just because its control
    // was already held.
    for (const InputAction* action : input) EXPECT_FALSE(action->initialStateCheck()) << action->name();
}

TEST_F(InputControllerTest, OnePressOfBPerformsKeyBuildAndOpenBuildingShop) {
    std::vector<std::string> log;
    // Listens to every action, so one that should not react to B would show up in the log as well.
    for (InputAction* action : input) Performs(*action, log);
    input.Enable();
    harness.PressKey(Key::B);
    // AnyKey reacts to every key as well.
    EXPECT_EQ(log, (std::vector<std::string>{"KeyBuild", "AnyKey", "Open Building Shop"}));
}

TEST_F(InputControllerTest, DigitFourIsForTestingAndFiveIsBoxThree) {
    std::vector<std::string> log;
    for (InputAction* action : input) {
        // AnyKey would answer both digits and spoil the exact comparison.
        if (action->name() != "AnyKey") Performs(*action, log);
    }
    input.Enable();
    harness.PressKey(Key::Digit4);
    EXPECT_EQ(log, std::vector<std::string>{"Action Load Model"});
    log.clear();
    harness.PressKey(Key::Digit5);
    EXPECT_EQ(log, std::vector<std::string>{"BoxThree"});
}

TEST_F(InputControllerTest, RightStickMovesLikeTheLeft) {
    // No stick gives -9, so the value would betray a listener that was never called.
    glm::vec2 move{-9.0f};
    input.Movement().Move().Performed.AddListener([&](const Context& c) { move = c.ReadValue<glm::vec2>(); });
    input.Enable();
    Stick(Engine::GamepadStick::Right, 1.0f, 0.0f);
    harness.Frames(1);
    EXPECT_EQ(move, glm::vec2(1.0f, 0.0f));
    // The right stick is centred in the same frame, leaving the left one alone to set the value.
    Stick(Engine::GamepadStick::Right, 0.0f, 0.0f);
    Stick(Engine::GamepadStick::Left, 0.0f, -1.0f);
    harness.Frames(1);
    EXPECT_EQ(move, glm::vec2(0.0f, -1.0f));
    // The left stick is still pushed down here, yet the vector from W is the one that counts,
    // since the key is fully pressed too and came later.
    harness.KeyDown(Key::W);
    harness.Frames(1);
    EXPECT_EQ(move, glm::vec2(0.0f, 1.0f));
}

TEST_F(InputControllerTest, TouchDeltasArriveUnscaled) {
    glm::vec2 zero{0.0f}, one{0.0f};
    input.Movement().CameraZero().Performed.AddListener([&](const Context& c) {
        // Skips zeros, so a delta that falls back to rest does not wipe out the movement to be
        // checked.
        if (c.ReadValue<glm::vec2>() != glm::vec2(0.0f)) zero = c.ReadValue<glm::vec2>();
    });
    input.Movement().CameraOne().Performed.AddListener([&](const Context& c) {
        if (c.ReadValue<glm::vec2>() != glm::vec2(0.0f)) one = c.ReadValue<glm::vec2>();
    });
    input.Enable();
    harness.TouchDown(0, 100, 400);
    harness.TouchDown(1, 900, 400);
    harness.Frames(1);
    harness.TouchMove(0, 103, 396);
    harness.TouchMove(1, 880, 430);
    harness.Frames(1);
    // Pixels pass one to one with y flipped: 400 to 396 is 4 upward, and 400 to 430 is 30
    // downward.
    EXPECT_EQ(zero, glm::vec2(3.0f, 4.0f));
    EXPECT_EQ(one, glm::vec2(-20.0f, -30.0f));
}

TEST_F(InputControllerTest, TouchPressStartsAndCancelsAndPositionIsReadable) {
    std::vector<std::string> phases;
    glm::vec2 pressedAt{0.0f};
    auto& press = input.Movement().TouchPressOne();
    press.Started.AddListener([&](const Context&) {
        phases.push_back("started");
        // Reads another action from inside the press callback, so the position must already be
        // that of the new touch when the press starts.
        pressedAt = input.Movement().TouchPositionOne().ReadValue<glm::vec2>();
    });
    press.Canceled.AddListener([&](const Context&) { phases.push_back("canceled"); });
    input.Enable();
    harness.TouchDown(0, 10, 10);
    harness.TouchDown(1, 200, 700);
    harness.Frames(1);
    harness.TouchUp(1, 200, 700);
    harness.Frames(1);
    EXPECT_EQ(phases, (std::vector<std::string>{"started", "canceled"}));
    // In a window 720 pixels high, 700 from the top is 20 from the bottom.
    EXPECT_EQ(pressedAt, glm::vec2(200.0f, 20.0f));
}

// Writes down each call as the button and its phase: "p" performed, "s" started, and "c" for what
// is neither, which is the cancel on release.
struct MouseRecorder : IMouseActions {
    std::vector<std::string> Calls;
    void OnRight(const Context& c) override {
        Calls.push_back(std::string("Right ") + (c.performed() ? "p" : c.started() ? "s" : "c"));
    }
    void OnLeft(const Context& c) override {
        Calls.push_back(std::string("Left ") + (c.performed() ? "p" : c.started() ? "s" : "c"));
    }
};

TEST_F(InputControllerTest, SetCallbacksReplacesTheRegisteredInterface) {
    MouseRecorder first, second;
    input.Mouse().SetCallbacks(&first);
    input.Enable();
    harness.Click(10, 10, Engine::MouseButton::Right);
    EXPECT_EQ(first.Calls, (std::vector<std::string>{"Right s", "Right p", "Right c"}));
    // The second recorder takes the place of the first, which stays at its three entries while the
    // left click goes to the new one.
    input.Mouse().SetCallbacks(&second);
    harness.Click(10, 10, Engine::MouseButton::Left);
    EXPECT_EQ(first.Calls.size(), 3u);
    EXPECT_EQ(second.Calls, (std::vector<std::string>{"Left s", "Left p", "Left c"}));
    // Null takes the recorder away. The map is still enabled, but the click below reaches nobody.
    input.Mouse().SetCallbacks(nullptr);
    harness.Click(10, 10, Engine::MouseButton::Left);
    EXPECT_EQ(second.Calls.size(), 3u);
}

TEST_F(InputControllerTest, EnableAndDisableReachEveryMap) {
    EXPECT_FALSE(input.Keymap().enabled());
    input.Enable();
    EXPECT_TRUE(input.asset().enabled());
    EXPECT_TRUE(input.ToolModel().enabled());
    input.ForTesting().Disable();
    // One map switched off is enough for the asset to count as not enabled, although the Mouse map
    // is still on.
    EXPECT_FALSE(input.asset().enabled());
    EXPECT_TRUE(input.Mouse().enabled());
    input.Disable();
    EXPECT_FALSE(input.Movement().enabled());
    // The path "map/action" has to lead to the very object that the typed accessor returns, not to
    // a copy.
    EXPECT_EQ(input.FindAction("Keymap/KeyJump"), &input.Keymap().KeyJump());
    EXPECT_EQ(&static_cast<Engine::InputActionMap&>(input.Mouse()), input.asset().FindActionMap("Mouse"));
}

// One name to take out of the asset, and the text the resulting error must contain.
struct MissingName {
    const char* Map;
    const char* Action;  // null: drop the whole map
    const char* Message;
};

TEST(InputControllerConstruction, FailsWhenAMapOrActionNameIsMissing) {
    const std::vector<MissingName> cases = {
        {"ToolModel", nullptr, "Cannot find action map 'ToolModel'"},
        {"For Testing", nullptr, "Cannot find action map 'For Testing'"},
        {"Keymap", "BoxThree", "Cannot find action 'BoxThree' in map 'Keymap'"},
        {"Movement", "Touch Press One", "Cannot find action 'Touch Press One' in map 'Movement'"},
        {"Mouse", "Left", "Cannot find action 'Left' in map 'Mouse'"},
    };
    for (const MissingName& c : cases) {
        // Parsed anew for each case so that the changes do not add up.
        auto doc = nlohmann::ordered_json::parse(AssetText());
        auto& maps = doc["maps"];
        for (auto it = maps.begin(); it != maps.end(); ++it) {
            if ((*it)["name"] != c.Map) continue;
            if (!c.Action) {
                // Erasing invalidates the iterator, so the loop has to end at once.
                maps.erase(it);
                break;
            }
            auto& actions = (*it)["actions"];
            for (auto a = actions.begin(); a != actions.end(); ++a) {
                if ((*a)["name"] == c.Action) (*a)["name"] = std::string(c.Action) + " renamed";
            }
            // The bindings are renamed with their action, so the asset stays consistent in itself
            // and only the wrapper's search for the old name can fail.
            for (auto& binding : (*it)["bindings"]) {
                if (binding["action"] == c.Action) binding["action"] = std::string(c.Action) + " renamed";
            }
            break;
        }
        try {
            InputController wrapped(doc.dump());
            ADD_FAILURE() << "wrapped an asset without " << (c.Action ? c.Action : c.Map);
        } catch (const Engine::InputAssetError& e) {
            // Looks for the message within the error text, so other words may stand around it.
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST(SimpleMovingTest, MovesItsObjectByTheKeysAndGravity) {
    Harness harness{"GameScene"};
    auto& object = harness.Scene().CreateObject("Mover");
    auto& mover = object.AddComponent<Brickvale::SimpleMoving>();
    harness.Frames(1);
    // Taken after the first frame, so movement from that frame does not enter the measurement.
    const glm::vec3 start = object.GetTransform().Position();
    harness.KeyDown(Key::D);
    harness.KeyDown(Key::W);
    harness.Frames(10);
    const glm::vec3 moved = object.GetTransform().Position() - start;
    // D and W together make a diagonal, scaled to length one so that it is no faster than a single
    // key: about 0.707 on each axis.
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(mover.Direction().x, d, 1e-5f);
    // Speed 5 over ten frames of 1/60 s is 0.833 units, and 0.707 of that is about 0.589 along
    // each axis.
    EXPECT_NEAR(moved.x, d * 5.0f * 10.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(moved.z, d * 5.0f * 10.0f / 60.0f, 1e-3f);
    // The fall is a steady velocity multiplied by the same speed of 5, with no acceleration: -9.81
    // * 5 / 6 is about -8.18 units.
    EXPECT_NEAR(moved.y, -9.81f * 5.0f * 10.0f / 60.0f, 1e-3f);
    object.SetActive(false);
    // D is released while the object is inactive, so the direction keeps its old diagonal.
    harness.KeyUp(Key::D);
    harness.Frames(1);
    EXPECT_NEAR(mover.Direction().x, d, 1e-5f);  // switched off: hears nothing
}

}  // namespace
