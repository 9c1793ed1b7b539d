/*
 * Drags an on-screen knob with a simulated finger and checks that it drives the gamepad's left
 * stick. The touch reaches OnScreenStick, which shifts its RectTransform and sets the stick; the
 * Move action bound to that stick then reports the value to the listener set up in the fixture.
 * Letting go or switching the component off must bring both the knob and the action back to rest.
 */
#include "engine/input/OnScreenStick.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/InputActionAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace {
using Brickvale::Testing::Harness;

constexpr const char* kMoveAsset = R"j({"name": "Stick", "maps": [{"name": "Movement",
  "actions": [{"name": "Move", "type": "PassThrough", "expectedControlType": "Vector2"}],
  "bindings": [{"path": "<Gamepad>/leftStick", "action": "Move"}]}]})j";

// A stick knob 80 px wide centred at (200, 500) on a canvas whose units are
// window pixels, y up.
class OnScreenStickTest : public ::testing::Test {
protected:
    OnScreenStickTest() {
        Engine::GameObject& root = harness.Scene().CreateObject("Canvas");
        canvas = &root.AddComponent<Engine::Canvas>();
        canvas->ReferenceResolution = {1280.0f, 720.0f};
        root.AddComponent<Engine::RectTransform>();
        Engine::GameObject& knob = harness.Scene().CreateObject("Knob", &root);
        rect = &knob.AddComponent<Engine::RectTransform>();
        rect->SizeDelta = {80.0f, 80.0f};
        rect->SetCanvasPosition(canvas->WindowToCanvas({200.0f, 500.0f}));
        knob.AddComponent<Engine::Image>();
        stick = &knob.AddComponent<Engine::OnScreenStick>();
        stick->MovementRange = 50.0f;
        asset->Enable();
        asset->FindAction("Move", true)->Performed.AddListener([this](const Engine::InputAction::CallbackContext& c) {
            move = c.ReadValue<glm::vec2>();
        });
        harness.Frames(1);
        // Read after a frame has run, as the position that the knob must return to and that
        // offsets are measured from.
        rest = rect->AnchoredPosition;
    }

    Harness harness{"GameScene"};
    std::unique_ptr<Engine::InputActionAsset> asset = Engine::InputActionAsset::FromJson(kMoveAsset);
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* rect = nullptr;
    Engine::OnScreenStick* stick = nullptr;
    glm::vec2 rest{0.0f};
    // No stick gives -9, so a check cannot pass on a value that was never delivered.
    glm::vec2 move{-9.0f};
};

TEST_F(OnScreenStickTest, DraggingTheKnobMovesTheGamepadStick) {
    harness.TouchDown(0, 200, 500);
    harness.Frames(1);
    harness.TouchMove(0, 260, 500);  // past the range to the right
    harness.Frames(2);
    // The finger moved 60 units but the range is 50, so the offset stops at 50 and the value at 50
    // / 50 = 1.
    EXPECT_EQ(stick->Value(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(rect->AnchoredPosition, rest + glm::vec2(50.0f, 0.0f));
    EXPECT_NEAR(move.x, 1.0f, 1e-5f);
    EXPECT_NEAR(move.y, 0.0f, 1e-5f);

    // The offset is taken from where the finger went down, (200, 500), and not from its last
    // position, so x returns to 0.
    harness.TouchMove(0, 200, 450);  // up the window is up the stick
    harness.Frames(2);
    EXPECT_NEAR(move.x, 0.0f, 1e-5f);
    EXPECT_NEAR(move.y, 1.0f, 1e-5f);

    harness.TouchUp(0, 200, 450);
    harness.Frames(2);
    EXPECT_EQ(rect->AnchoredPosition, rest);
    EXPECT_EQ(move, glm::vec2(0.0f));
}

TEST_F(OnScreenStickTest, SwitchingTheStickOffLetsGo) {
    harness.TouchDown(0, 200, 500);
    harness.Frames(1);
    harness.TouchMove(0, 150, 500);
    harness.Frames(2);
    ASSERT_NEAR(move.x, -1.0f, 1e-5f);
    // The finger is still down and no touch-up follows, so the return to zero has to come from
    // disabling.
    stick->SetEnabled(false);
    harness.Frames(1);
    EXPECT_EQ(move, glm::vec2(0.0f));
    EXPECT_EQ(rect->AnchoredPosition, rest);
}

}  // namespace
