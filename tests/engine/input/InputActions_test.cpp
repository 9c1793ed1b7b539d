/*
 * Feeds simulated key, mouse, stick and touch events into an input action asset and checks which
 * notifications its actions send and with what value. Running a frame carries an event through the
 * enabled bindings to the action, whose Started, Performed and Canceled listeners a Recorder
 * writes down in order. Enabling has to come before the input that should count, since a key
 * already held at that moment is ignored. The last part loads malformed JSON and checks the error
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevices.h"
#include "tests/support/Harness.h"

namespace {
using Engine::InputAction;
using Engine::InputActionAsset;
using Engine::Key;
using Brickvale::Testing::Harness;

// Records every notification of one action as "s", "p" or "c" with its value.
struct Recorder {
    struct Entry {
        char Phase;
        glm::vec2 Value;
    };
    std::vector<Entry> Entries;

    // The listeners capture this, so a Recorder must stay at its address while its action can
    // still notify; a moved one would leave the callbacks pointing at the old object.
    explicit Recorder(InputAction& action) {
        action.Started.AddListener([this](const InputAction::CallbackContext& c) { Add('s', c); });
        action.Performed.AddListener([this](const InputAction::CallbackContext& c) { Add('p', c); });
        action.Canceled.AddListener([this](const InputAction::CallbackContext& c) { Add('c', c); });
    }
    void Add(char phase, const InputAction::CallbackContext& c) { Entries.push_back({phase, c.ReadValue<glm::vec2>()}); }
    std::string Phases() const {
        std::string s;
        for (const Entry& e : Entries) s += e.Phase;
        return s;
    }
    // The value -99 lies far outside what the tests expect, so a missing notification fails a
    // comparison instead of passing as zero.
    glm::vec2 Last() const { return Entries.empty() ? glm::vec2(-99.0f) : Entries.back().Value; }
};

// The delimiter j is needed because the text contains )" after the ScaleVector2 parameters, which
// would end a plain raw string early. Some controls are shared on purpose of the tests: Jump has
// two controls, B drives two actions, and Drag and Pinch scale the same touch delta. The lookup
// test counts 9 actions and 16 bindings here, the 2D Vector entry and its four parts making five.
constexpr const char* kAsset = R"j({
  "name": "Test",
  "maps": [
    {"name": "Keys",
     "actions": [
       {"name": "Jump", "type": "Button", "expectedControlType": "Button"},
       {"name": "Build", "type": "Button", "expectedControlType": "Button"},
       {"name": "Shop", "type": "Button", "expectedControlType": "Button"},
       {"name": "Any", "type": "Button"}
     ],
     "bindings": [
       {"path": "<Keyboard>/space", "action": "Jump"},
       {"path": "<Mouse>/leftButton", "action": "Jump"},
       {"path": "<Keyboard>/b", "action": "Build"},
       {"path": "<Keyboard>/b", "action": "Shop"},
       {"path": "<Keyboard>/anyKey", "action": "Any"}
     ]},
    {"name": "Move",
     "actions": [
       {"name": "Move", "type": "PassThrough", "expectedControlType": "Vector2"},
       {"name": "Look", "type": "PassThrough", "expectedControlType": "Vector2"},
       {"name": "Drag", "type": "PassThrough", "expectedControlType": "Vector2", "processors": "ScaleVector2"},
       {"name": "Pinch", "type": "PassThrough", "expectedControlType": "Vector2", "processors": "ScaleVector2(x=2,y=-0.5)"},
       {"name": "Press", "type": "PassThrough", "expectedControlType": "Button", "interactions": "Press"}
     ],
     "bindings": [
       {"name": "2D Vector", "path": "2DVector", "action": "Move", "isComposite": true},
       {"name": "up", "path": "<Keyboard>/w", "action": "Move", "isPartOfComposite": true},
       {"name": "down", "path": "<Keyboard>/s", "action": "Move", "isPartOfComposite": true},
       {"name": "left", "path": "<Keyboard>/a", "action": "Move", "isPartOfComposite": true},
       {"name": "right", "path": "<Keyboard>/d", "action": "Move", "isPartOfComposite": true},
       {"path": "<Gamepad>/leftStick", "action": "Move"},
       {"path": "<Gamepad>/rightStick", "action": "Move"},
       {"path": "<Mouse>/delta", "action": "Look"},
       {"path": "<Touchscreen>/touch0/delta", "action": "Drag"},
       {"path": "<Touchscreen>/touch0/delta", "action": "Pinch"},
       {"path": "<Touchscreen>/touch0/press", "action": "Press"}
     ]}
  ],
  "controlSchemes": []
})j";

// Members are built in declaration order and destroyed in reverse, so the harness exists before
// the asset is loaded and outlives it.
class InputActionsTest : public ::testing::Test {
protected:
    Harness harness{"Menu"};
    std::unique_ptr<InputActionAsset> asset = InputActionAsset::FromJson(kAsset);
    // Passing true makes an unknown name throw InputAssetError, so a misspelt name ends the test
    // before a null is dereferenced.
    InputAction& Action(const char* name) { return *asset->FindAction(name, true); }

    void Stick(Engine::GamepadStick stick, float x, float y) {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::GamepadStickMove;
        e.stick = stick;
        e.x = x;
        e.y = y;
        harness.Host().Post(e);
    }
};

TEST_F(InputActionsTest, ButtonStartsAndPerformsOncePerPressAndCancelsOnRelease) {
    Recorder jump(Action("Jump"));
    asset->Enable();
    harness.KeyDown(Key::Space);
    harness.Frames(5);
    EXPECT_EQ(jump.Phases(), "sp");
    harness.KeyUp(Key::Space);
    harness.Frames(1);
    EXPECT_EQ(jump.Phases(), "spc");
}

// Both controls feed one press: the mouse button joining adds nothing, space up adds nothing
// because the button is still down, and the last release gives c.
TEST_F(InputActionsTest, ButtonWithTwoControlsFollowsFirstPressAndLastRelease) {
    Recorder jump(Action("Jump"));
    asset->Enable();
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    harness.MouseDown(10, 10);
    harness.Frames(1);
    harness.KeyUp(Key::Space);
    harness.Frames(1);
    EXPECT_EQ(jump.Phases(), "sp");
    harness.MouseUp(10, 10);
    harness.Frames(1);
    EXPECT_EQ(jump.Phases(), "spc");
}

TEST_F(InputActionsTest, OneKeyBoundInTwoActionsPerformsBoth) {
    Recorder build(Action("Build"));
    Recorder shop(Action("Shop"));
    asset->Enable();
    harness.PressKey(Key::B);
    EXPECT_EQ(build.Phases(), "spc");
    EXPECT_EQ(shop.Phases(), "spc");
}

// Any-key acts as one button that is down while at least one key is down, so E does not perform
// again and releasing Q does not cancel.
TEST_F(InputActionsTest, AnyKeyPerformsOnFirstKeyDownOnly) {
    Recorder any(Action("Any"));
    asset->Enable();
    harness.KeyDown(Key::Q);
    harness.KeyDown(Key::E);
    harness.Frames(1);
    harness.KeyUp(Key::Q);
    harness.Frames(1);
    EXPECT_EQ(any.Phases(), "sp");
    harness.KeyUp(Key::E);
    harness.Frames(1);
    EXPECT_EQ(any.Phases(), "spc");
}

// A pass-through action follows the control that moved last: the right stick takes over although
// the left one still stands at (0, 1). A change sends Performed without Started, hence pp for two
// moves.
TEST_F(InputActionsTest, PassThroughReportsTheControlThatChangedLast) {
    Recorder move(Action("Move"));
    asset->Enable();
    Stick(Engine::GamepadStick::Left, 0.0f, 1.0f);
    harness.Frames(1);
    EXPECT_EQ(move.Last(), glm::vec2(0.0f, 1.0f));
    Stick(Engine::GamepadStick::Right, -1.0f, 0.0f);
    harness.Frames(1);
    EXPECT_EQ(move.Last(), glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(Action("Move").ReadValue<glm::vec2>(), glm::vec2(-1.0f, 0.0f));
    // The left stick held still does not take over again.
    harness.Frames(3);
    EXPECT_EQ(move.Phases(), "pp");
}

TEST_F(InputActionsTest, StickDeadZoneIgnoresRestingDrift) {
    Recorder move(Action("Move"));
    asset->Enable();
    Stick(Engine::GamepadStick::Left, 0.1f, 0.0f);
    harness.Frames(1);
    EXPECT_TRUE(move.Entries.empty());
    Stick(Engine::GamepadStick::Left, 0.5f, 0.0f);
    harness.Frames(1);
    // The dead zone of 0.125 is subtracted and the rest divided by 0.8, so 0.5 becomes 0.375 / 0.8
    // = 0.46875. Full scale is reached at 0.925; a stick at 1.0 would give 1.09375 and is cut to
    // 1, as the test above expects.
    EXPECT_NEAR(move.Last().x, (0.5f - 0.125f) / 0.8f, 1e-5f);
}

// A diagonal must be no faster than a straight move: W and D give (1, 1) / sqrt(2), about (0.707,
// 0.707). W and S sum to zero, and that sum has to stay zero instead of being divided by its own
// length.
TEST_F(InputActionsTest, TwoDVectorCompositeIsNormalised) {
    Recorder move(Action("Move"));
    asset->Enable();
    struct Case {
        std::vector<Key> Keys;
        glm::vec2 Expected;
    };
    const float d = 1.0f / std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {{Key::W}, {0, 1}},    {{Key::S}, {0, -1}},        {{Key::A}, {-1, 0}},
        {{Key::D}, {1, 0}},    {{Key::W, Key::D}, {d, d}}, {{Key::S, Key::A}, {-d, -d}},
        {{Key::W, Key::S}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (Key k : c.Keys) harness.KeyDown(k);
        harness.Frames(1);
        const glm::vec2 value = Action("Move").ReadValue<glm::vec2>();
        EXPECT_NEAR(value.x, c.Expected.x, 1e-5f);
        EXPECT_NEAR(value.y, c.Expected.y, 1e-5f);
        for (Key k : c.Keys) harness.KeyUp(k);
        harness.Frames(1);
        EXPECT_EQ(Action("Move").ReadValue<glm::vec2>(), glm::vec2(0.0f));
    }
}

TEST_F(InputActionsTest, MouseDeltaSumsOverTheFrameAndFallsBackToZero) {
    Recorder look(Action("Look"));
    asset->Enable();
    harness.MouseDelta(3, 4);
    harness.MouseDelta(2, 1);
    harness.Frames(1);
    // Screen space is y up: a mouse moved down the window reads negative y.
    EXPECT_EQ(look.Last(), glm::vec2(5.0f, -5.0f));
    harness.Frames(1);
    EXPECT_EQ(look.Last(), glm::vec2(0.0f));
    // Three notifications in two frames: a frame can notify more than once, and the fall back to
    // zero is reported too, so a listener does not keep the last motion.
    EXPECT_EQ(look.Phases(), "ppp");
}

TEST_F(InputActionsTest, ScaleVector2DefaultsToOneAndTakesFactors) {
    Recorder drag(Action("Drag"));
    Recorder pinch(Action("Pinch"));
    asset->Enable();
    harness.TouchDown(0, 100, 300);
    harness.Frames(1);
    harness.TouchMove(0, 110, 280);
    harness.Frames(1);
    // The finger goes from (100, 300) to (110, 280) in window pixels, which is (10, 20) with y up.
    // Drag keeps it; Pinch multiplies by 2 and -0.5, giving (20, -10).
    EXPECT_EQ(drag.Last(), glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(pinch.Last(), glm::vec2(20.0f, -10.0f));
}

// The Press interaction gives a pass-through action the phases of a button, where Move, which has
// no interaction, sends a bare Performed.
TEST_F(InputActionsTest, PressInteractionStartsOnTouchDownAndCancelsOnLift) {
    Recorder press(Action("Press"));
    asset->Enable();
    harness.TouchDown(0, 50, 50);
    harness.Frames(2);
    EXPECT_EQ(press.Phases(), "sp");
    harness.TouchUp(0, 50, 50);
    harness.Frames(1);
    EXPECT_EQ(press.Phases(), "spc");
}

TEST_F(InputActionsTest, DisabledMapsHearNothingAndCancelWhatIsHeld) {
    Recorder jump(Action("Jump"));
    Recorder move(Action("Move"));
    asset->Enable();
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    // Canceled is sent from inside Disable, before another frame runs, so a listener that tracks a
    // held action is released at once.
    asset->FindActionMap("Keys", true)->Disable();
    EXPECT_EQ(jump.Phases(), "spc");
    // One disabled map is enough to make enabled() false, although the Move map goes on working.
    EXPECT_FALSE(asset->enabled());
    harness.KeyUp(Key::Space);
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    EXPECT_EQ(jump.Phases(), "spc");
    harness.KeyDown(Key::W);
    harness.Frames(1);
    EXPECT_EQ(move.Phases(), "p");  // the other map is still live
    asset->Disable();
    harness.KeyUp(Key::W);
    harness.Frames(1);
    EXPECT_EQ(move.Phases(), "pc");
}

// An action enabled under a held key waits for a fresh press. The release sends no Canceled
// either, since no start was reported.
TEST_F(InputActionsTest, KeyHeldWhileEnablingNeverPerforms) {
    Recorder jump(Action("Jump"));
    harness.KeyDown(Key::Space);
    harness.Frames(1);
    asset->Enable();
    harness.Frames(1);
    harness.KeyUp(Key::Space);
    harness.Frames(1);
    EXPECT_EQ(jump.Phases(), "");
    harness.PressKey(Key::Space);
    EXPECT_EQ(jump.Phases(), "spc");
}

TEST_F(InputActionsTest, DevicesAndBindingMaskLimitTheLiveBindings) {
    Recorder move(Action("Move"));
    asset->SetDevices(std::vector{Engine::InputDeviceKind::Keyboard});
    asset->Enable();
    Stick(Engine::GamepadStick::Left, 0.0f, 1.0f);
    harness.Frames(1);
    EXPECT_TRUE(move.Entries.empty());
    harness.KeyDown(Key::D);
    harness.Frames(1);
    EXPECT_EQ(move.Last(), glm::vec2(1.0f, 0.0f));

    Engine::InputBinding mask;
    mask.Path = "<Keyboard>/b";
    // The mask takes effect on an asset that is already enabled: Space no longer reaches Jump,
    // while B still performs Build.
    asset->SetBindingMask(mask);
    Recorder jump(Action("Jump"));
    Recorder build(Action("Build"));
    harness.PressKey(Key::Space);
    harness.PressKey(Key::B);
    EXPECT_EQ(jump.Phases(), "");
    EXPECT_EQ(build.Phases(), "spc");
}

TEST_F(InputActionsTest, LookupsByNameIdAndBinding) {
    EXPECT_EQ(asset->FindAction("Move/Look"), &Action("Look"));
    EXPECT_EQ(asset->FindAction("Keys/Jump"), &Action("Jump"));
    EXPECT_EQ(asset->FindAction("Nope"), nullptr);
    EXPECT_THROW(asset->FindAction("Nope", true), Engine::InputAssetError);
    EXPECT_TRUE(asset->Contains(&Action("Shop")));
    EXPECT_EQ(asset->Actions().size(), 9u);
    EXPECT_EQ(asset->bindings().size(), 16u);

    Engine::InputBinding mask;
    mask.Path = "<Keyboard>/b";
    InputAction* found = nullptr;
    // In the Keys map, space is binding 0, the left button 1 and the first use of B 2. Shop is
    // bound to B as well, but the first match wins.
    EXPECT_EQ(asset->FindBinding(mask, found), 2);
    EXPECT_EQ(found, &Action("Build"));
    mask.Path = "<Keyboard>/z";
    // found still holds Build from the call before, so the null shows that a miss clears the
    // output.
    EXPECT_EQ(asset->FindBinding(mask, found), -1);
    EXPECT_EQ(found, nullptr);
}

struct BadAsset {
    const char* Json;
    const char* Message;
};

class MalformedAssetTest : public ::testing::TestWithParam<BadAsset> {};

TEST_P(MalformedAssetTest, IsRejectedWithAClearMessage) {
    // The text has to be checked, not just the throw. An exception of another type is not caught
    // here and is reported by GoogleTest as a failure.
    try {
        InputActionAsset::FromJson(GetParam().Json);
        FAIL() << "accepted " << GetParam().Json;
    } catch (const Engine::InputAssetError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
    }
}

// Builds a one-map asset by joining adjacent string literals, so both arguments must be literals.
// Commas inside a raw string do not split the arguments, and an empty literal gives an empty list.
#define MAP(actions, bindings) \
    R"j({"name": "A", "maps": [{"name": "M", "actions": [)j" actions R"j(], "bindings": [)j" bindings R"j(]}]})j"
#define BUTTON R"j({"name": "Go", "type": "Button", "expectedControlType": "Button"})j"

// BUTTON "," BUTTON joins into two actions named Go and so trips the duplicate check. The part
// named up is refused because no composite entry stands before it, so the order of the bindings
// list carries meaning.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAssetTest,
    ::testing::Values(
        BadAsset{"{", "not valid JSON"}, BadAsset{"[]", "must be a JSON object"},
        BadAsset{R"j({"name": "A"})j", "'maps' must be a list"},
        BadAsset{MAP(R"j({"name": "Go", "type": "Buton"})j", ""), "unknown type 'Buton' (Button or PassThrough)"},
        BadAsset{MAP(R"j({"name": "Go", "type": "Button", "expectedControlType": "Axis"})j", ""),
                 "unknown control type 'Axis'"},
        BadAsset{MAP(BUTTON "," BUTTON, ""), "action 'Go': the name is used twice"},
        BadAsset{MAP(BUTTON, R"j({"path": "<Keyboard>/spacebar", "action": "Go"})j"),
                 "unknown control path '<Keyboard>/spacebar'"},
        BadAsset{MAP(BUTTON, R"j({"path": "<Keyboard>/space", "action": "Stop"})j"), "no action 'Stop' in map 'M'"},
        BadAsset{MAP(BUTTON, R"j({"path": "<Mouse>/delta", "action": "Go"})j"),
                 "'<Mouse>/delta' gives Delta but action 'Go' expects Button"},
        BadAsset{MAP(R"j({"name": "Go", "type": "PassThrough", "processors": "Invert"})j", ""),
                 "unknown processor 'Invert'"},
        BadAsset{MAP(R"j({"name": "Go", "type": "PassThrough", "processors": "ScaleVector2(z=1)"})j", ""),
                 "ScaleVector2 has no parameter 'z'"},
        BadAsset{MAP(R"j({"name": "Go", "type": "PassThrough", "interactions": "Hold"})j", ""),
                 "unknown interaction 'Hold'"},
        BadAsset{MAP(R"j({"name": "Go", "type": "PassThrough", "expectedControlType": "Vector2"})j",
                     R"j({"name": "up", "path": "<Keyboard>/w", "action": "Go", "isPartOfComposite": true})j"),
                 "does not follow a composite"},
        BadAsset{MAP(R"j({"name": "Go", "type": "PassThrough", "expectedControlType": "Vector2"})j",
                     R"j({"name": "2D Vector", "path": "2DVector", "action": "Go", "isComposite": true},
                        {"name": "forward", "path": "<Keyboard>/w", "action": "Go", "isPartOfComposite": true})j"),
                 "unknown part 'forward'"},
        BadAsset{MAP(R"j({"name": "Go", "type": "PassThrough", "expectedControlType": "Vector2"})j",
                     R"j({"name": "2D Vector", "path": "3DVector", "action": "Go", "isComposite": true})j"),
                 "unknown composite '3DVector'"},
        BadAsset{MAP(BUTTON, R"j({"path": 5, "action": "Go"})j"), "'path' must be a string"}));

#undef BUTTON
#undef MAP

}  // namespace
