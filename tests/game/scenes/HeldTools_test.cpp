/*
 * Plays the World scene with keyboard and mouse and checks what the player holds and how it
 * appears: the block or bare hand in both views, the motion of the arm, and the place of the
 * third-person figure on screen. SetUp seeds a returning player, turns the view down to the ground
 * and finds the HeldBlock of each view. Input goes through the harness, and where a result takes
 * time the tests step frames or wait with RunUntil. The swing tests rely on CanHit, which turns
 * false when a swing starts and true again once it is over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BoxModel.h"
#include "engine/render/Camera.h"
#include "engine/render/InsetView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/HeldBlock.h"
#include "game/player/OrbitCameraRig.h"
#include "tests/game/scenes/PlayWorld.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
using Testing::PlayWorld;

// The real World scene with the keyboard and mouse, looking down at the
// ground a couple of blocks ahead.
class HeldTools : public ::testing::Test {
protected:
    void SetUp() override {
        // The record must be in the directory before PlayWorld starts on it. The false below
        // selects keyboard and mouse instead of touch controls.
        PlayWorld::SeedReturningPlayer(_dir.Path());
        _play = std::make_unique<PlayWorld>(_dir.Path(), false);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the player and both held blocks without checking them again.
        ASSERT_TRUE(_play->Ready);
        G().MouseMoveTo(640.0f, 360.0f);
        G().MouseDelta(0.0f, 300.0f);
        G().Frames(2);
        // The search includes inactive objects because only one view is shown at a time. A
        // HeldBlock below an InsetModelView belongs to the first-person view, and the other one to
        // the third-person figure.
        for (HeldBlock* held : G().Scene().FindObjectsOfType<HeldBlock>(true)) {
            (held->GetGameObject().GetComponentInParent<Engine::InsetModelView>() ? _first : _third) = held;
        }
        ASSERT_NE(_first, nullptr);
        ASSERT_NE(_third, nullptr);
    }
    Testing::Harness& G() { return *_play->Game; }
    PlayerManager& P() { return *_play->Player; }
    Engine::Animator& FirstPersonAnimator() { return *P()._modelFirstPerson->GetComponent<Engine::Animator>(); }
    Engine::GameObject& Part(const char* name) { return *P()._modelFirstPerson->FindDescendant(name); }
    // A point of the first-person rig in its inset view's space.
    glm::vec3 InView(Engine::GameObject& part) {
        // Taking the world position back into the model's own space removes the player's and
        // camera's movement, so positions from different frames can be compared. The 1.0 in the
        // fourth place makes the translation count.
        return glm::vec3(P()._modelFirstPerson->GetTransform().WorldToLocal() *
                         glm::vec4(part.GetTransform().Position(), 1.0f));
    }
    void RightClick() {
        G().MouseDown(640.0f, 360.0f, Engine::MouseButton::Right);
        // A frame runs between press and release so that the game can see the button held down.
        G().Frames(1);
        G().MouseUp(640.0f, 360.0f, Engine::MouseButton::Right);
    }

    // Declared before _play so that the directory is destroyed only after the world that uses it.
    Testing::TempDir _dir;
    std::unique_ptr<PlayWorld> _play;
    HeldBlock* _first = nullptr;
    HeldBlock* _third = nullptr;
};

// Each slot's block is in hand with its type's own face textures, in both
// views; the last block placed leaves the hand bare.
TEST_F(HeldTools, TheHandHoldsTheSelectedSlotsBlockAndIsBareOnceTheSlotIsEmpty) {
    PlayerToolBar& toolBar = *P()._toolBar;
    for (Engine::Key key : {Engine::Key::Digit1, Engine::Key::Digit2, Engine::Key::Digit3, Engine::Key::Digit4}) {
        G().PressKey(key);
        G().Frames(2);
        const PlayerToolBar::HandItem item = toolBar.CurrentHandItem();
        ASSERT_TRUE(item.hasItem);
        SCOPED_TRACE(item.voxelDefinition);
        EXPECT_EQ(_first->Shown(), item.voxelDefinition);
        const Voxel::VoxelType* type = _play->World().Types().Find(item.voxelDefinition);
        ASSERT_NE(type, nullptr);
        const auto& boxes = _first->GetComponent<Engine::BoxModel>()->Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_TRUE(boxes[0].FaceLayers.has_value());
        EXPECT_EQ(*boxes[0].FaceLayers, type->Textures);
    }
    EXPECT_TRUE(_first->GetGameObject().ActiveInHierarchy());

    G().PressKey(Engine::Key::C);
    // The camera change takes some time, so the test waits for the figure to become active instead
    // of counting frames.
    ASSERT_TRUE(G().RunUntil([&] { return _third->GetGameObject().ActiveInHierarchy(); }));
    G().Frames(2);
    EXPECT_EQ(_third->Shown(), toolBar.CurrentHandItem().voxelDefinition) << "the figure holds the same";
    G().PressKey(Engine::Key::C);
    ASSERT_TRUE(G().RunUntil([&] { return _first->GetGameObject().ActiveInHierarchy(); }));
    G().MouseDelta(0.0f, 300.0f);  // the switch back looks ahead: down at the ground again

    // One block left of the slot's type: placing it empties the slot.
    const int id = toolBar.CurrentHandItem().ID;
    for (ItemData& entry : DataManager::Instance()->UserData.ListItemDatas)
        if (entry.Id == id) entry.Amount = 1;
    // The amounts were written straight into the player's data, so the toolbar has to read them
    // again before the click.
    toolBar.RefreshAmounts();
    G().Frames(2);
    int placed = 0;
    P().EventOnPlaceBlock.AddListener([&] { ++placed; });
    G().Click(640.0f, 360.0f);
    G().Frames(2);
    ASSERT_EQ(placed, 1);
    // Starts at -1 so that a missing entry cannot pass for an amount of 0.
    int left = -1;
    for (ItemData& entry : DataManager::Instance()->UserData.ListItemDatas)
        if (entry.Id == id) left = entry.Amount;
    ASSERT_EQ(left, 0);
    ASSERT_FALSE(toolBar.CurrentHandItem().hasItem) << "the last block was placed";
    EXPECT_EQ(_first->Shown(), "");
    EXPECT_TRUE(_first->GetComponent<Engine::BoxModel>()->Boxes().empty()) << "a bare hand";
}

// A placed block gets a push of the hand; a swing turns the arm about the
// shoulder and the pickaxe about the wrist, a short arc and back, with no
// part moved off its joint.
TEST_F(HeldTools, PlacingPushesTheHandAndTheSwingIsAShortArcAboutTheShoulder) {
    G().Click(640.0f, 360.0f);
    EXPECT_TRUE(G().RunUntil([&] { return FirstPersonAnimator().CurrentStateName() == "Place"; }, 5));
    // Waits for the push to end, so that it does not mix with the swing measured next.
    EXPECT_TRUE(G().RunUntil([&] { return FirstPersonAnimator().CurrentStateName() == "Idle"; }, 60));

    G().PressKey(Engine::Key::Q);
    ASSERT_EQ(P().CurrentAction(), CurrentAction::Hit);
    G().Frames(2);
    Engine::GameObject& arm = Part("Arm");
    Engine::GameObject& wrist = Part("Wrist");
    // The shoulder is measured once, at rest, and serves as the fixed centre for every distance
    // below.
    const glm::vec3 shoulder = InView(Part("Shoulder"));
    const glm::vec3 restWrist = InView(wrist);
    const glm::vec3 armJoint = arm.GetTransform().LocalPosition();
    const glm::vec3 wristJoint = wrist.GetTransform().LocalPosition();
    RightClick();
    ASSERT_EQ(FirstPersonAnimator().CurrentStateName(), "Hit");
    float widest = 0.0f, farthest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        G().Frames(1);
        // The angle of the local rotation is the turn away from the unrotated pose, whatever its
        // axis. The largest one over the 30 frames is kept.
        widest = std::max(widest, glm::degrees(glm::angle(arm.GetTransform().LocalRotation())));
        farthest = std::max(farthest, glm::length(InView(wrist) - restWrist));
        // Compared exactly: the swing may rotate the joints but must not shift them in their
        // parents.
        EXPECT_EQ(arm.GetTransform().LocalPosition(), armJoint);
        EXPECT_EQ(wrist.GetTransform().LocalPosition(), wristJoint);
        // A constant distance from the shoulder means that the wrist travels on a sphere around
        // it, as a pure turn of the arm gives.
        EXPECT_NEAR(glm::length(InView(wrist) - shoulder), glm::length(restWrist - shoulder), 1e-4f) << "on an arc";
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LT(widest, 25.0f) << "a short arc";
    EXPECT_GT(farthest, 0.03f) << "the hand moves";
    // By the last frame the swing is over: the wrist is within 0.01 of its start after having been
    // more than 0.03 away.
    EXPECT_LT(glm::length(InView(wrist) - restWrist), 0.01f) << "and comes back";
    EXPECT_TRUE(P().CanHit());
}

// A jump, or a block placed, in the middle of a swing does not cut it
// short: the swing still strikes and allows the next one.
TEST_F(HeldTools, AJumpInTheMiddleOfASwingLetsItFinish) {
    G().PressKey(Engine::Key::Q);
    int hits = 0;
    P().EventOnHitBlock.AddListener([&] { ++hits; });
    RightClick();
    // CanHit is false once the swing has begun, so the jump below comes after its start.
    ASSERT_FALSE(P().CanHit());
    G().Frames(4);
    G().PressKey(Engine::Key::Space);
    EXPECT_TRUE(G().RunUntil([&] { return P().CanHit(); }, 60)) << "the swing's reset came";
    // Exactly one strike: the jump neither swallowed the hit nor caused a second one.
    EXPECT_EQ(hits, 1);
    RightClick();
    EXPECT_FALSE(P().CanHit()) << "the next swing starts";
}

// Whatever the pitch, the third-person camera shows the whole figure above
// the toolbar and left of the aim at the centre, on every screen shape.
TEST_F(HeldTools, TheThirdPersonFigureStandsWholeAboveTheToolbarLeftOfTheAim) {
    G().PressKey(Engine::Key::C);
    ASSERT_EQ(P().ModeCamera, ModeCamera::ThirdPerson);
    auto* orbit = P()._virtualCameraThirdPerson->GetComponent<OrbitCameraRig>();
    ASSERT_NE(orbit, nullptr);
    const auto* camera = P()._camera->GetComponent<Engine::Camera>();
    Engine::GameObject* strip = G().Scene().Find("Strip");
    ASSERT_NE(strip, nullptr);
    const auto* canvas = strip->GetComponentInParent<Engine::Canvas>();
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {960, 720}, {2340, 1080}, {2560, 1080}};
    for (const auto& size : sizes) {
        G().Resize(size.width, size.height);
        for (const float vertical : {0.0f, 0.5f, 1.0f}) {
            // Covers both ends and the middle of the vertical axis. The frames after it let the
            // camera follow before anything is measured.
            orbit->VerticalAxisValue = vertical;
            G().Frames(2);
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at " + std::to_string(vertical));
            // Window y grows downwards, so Min.y is the toolbar's top edge, lo.y is the figure's
            // head and hi.y its feet.
            const float toolbarTop = strip->GetComponent<Engine::RectTransform>()->WindowBounds(*canvas).Min.y;
            // The bounds start inside out, so the first projected corner replaces both.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const Engine::BoxModel* model : P()._modelThirdPerson->GetComponentsInChildren<Engine::BoxModel>()) {
                const glm::mat4 world = model->GetTransform().LocalToWorld();
                for (const Engine::ModelBox& box : model->Boxes())
                    for (int corner = 0; corner < 8; ++corner) {
                        // Each bit of corner picks one side of an axis: corner 5, binary 101,
                        // gives (0.5, -0.5, 0.5), which the box size scales to an offset from its
                        // centre.
                        const glm::vec3 k((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
                        const glm::vec3 p = camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(box.Center + k * box.Size, 1.0f)));
                        // A point behind the camera has no meaningful screen position and would
                        // spoil the bounds, so each corner must lie in front.
                        ASSERT_GT(p.z, 0.0f);
                        lo = glm::min(lo, glm::vec2(p));
                        hi = glm::max(hi, glm::vec2(p));
                    }
            }
            EXPECT_GT(lo.x, 0.0f);
            EXPECT_GT(lo.y, 0.0f) << "the head is on screen";
            EXPECT_LT(hi.y, toolbarTop) << "the feet are above the toolbar";
            // On a 1280 wide screen the figure's rightmost corner must stay left of 640.
            EXPECT_LT(hi.x, static_cast<float>(size.width) * 0.5f) << "the aim at the centre is clear";
        }
    }
}

}  // namespace
}  // namespace Brickvale
