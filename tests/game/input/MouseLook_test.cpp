/*
 * Checks how mouse motion becomes the yaw and pitch of the view, and when the cursor is locked or
 * hidden. Simulated motion goes through the keyboard and mouse scheme, and a driver component
 * applies the look in LateUpdate, so the motion of a frame turns the camera in that same frame.
 * Angles may be stored outside their range by aiming, and are brought back by the next update.
 */
#include "game/input/MouseLook.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/input/KeyboardMouseController.h"
#include "tests/game/input/InputTestWorld.h"
#include "tests/support/Harness.h"

namespace {
using Brickvale::KeyboardMouseController;
using Brickvale::MouseLook;
using Brickvale::Testing::Harness;
using Brickvale::Testing::TestPlayer;

// Turns its camera with the look every frame after the input's step, as the
// player controller does after all updates.
struct LookDriver : Engine::Component {
    MouseLook Look;
    // Must be set before the first frame, because LateUpdate dereferences it; the fixture does so
    // in its constructor.
    Engine::Transform* Camera = nullptr;
    bool FirstPerson = true;
    void LateUpdate() override {
        if (FirstPerson) {
            Look.LookRotationFirstPerson(GetTransform(), *Camera);
        } else {
            Look.LookRotationThirdPerson(GetTransform(), *Camera);
        }
    }
};

class MouseLookTest : public ::testing::Test {
protected:
    MouseLookTest()
        : input(harness.Scene().CreateObject("Input").AddComponent<KeyboardMouseController>()),
          camera(harness.Scene().CreateObject("Camera").GetTransform()),
          model(harness.Scene().CreateObject("Arms").GetTransform()),
          player(harness.Scene().CreateObject("Body").AddComponent<TestPlayer>()),
          driver(harness.Scene().CreateObject("Player").AddComponent<LookDriver>()),
          env(Brickvale::Testing::MakeVoxelEnvironment(harness.Scene(), input, &player)),
          platform(*harness.Runtime().Services().Get<Engine::Platform>()) {
        driver.Camera = &camera;
        driver.Look._model = &model;
        // The look keeps its own angles and reads the motion from the input given here, so it is
        // set up before any frame runs.
        driver.Look.Init(&driver.GetTransform(), &camera, &input);
        harness.Frames(2);  // the world initialises and calls the input's Init
    }
    MouseLook& look() { return driver.Look; }

    Harness harness{"GameScene"};
    KeyboardMouseController& input;
    Engine::Transform& camera;
    Engine::Transform& model;
    TestPlayer& player;
    LookDriver& driver;
    Voxel::VoxelEnvironment& env;
    Engine::Platform& platform;
};

TEST_F(MouseLookTest, FollowsTheDeltaOfTheSameFrameExactly) {
    // 0.12 degrees a pixel, whatever the frame time: 25 px is 3 degrees.
    harness.MouseDelta(25, 0);
    harness.Frames(1);
    EXPECT_NEAR(look().Yaw(), 3.0f, 1e-4f);
    harness.MouseDelta(0, 50);  // down the window: y up reads -50, the view tips down
    harness.Frames(1);
    EXPECT_NEAR(look().Pitch(), 6.0f, 1e-4f);
    const glm::vec3 euler = camera.EulerAngles();
    EXPECT_NEAR(euler.x, 6.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 3.0f, 1e-3f);
    // The model takes only the pitch in its local rotation; the yaw of 3 degrees appears on the
    // camera alone.
    EXPECT_NEAR(model.LocalEulerAngles().x, 6.0f, 1e-3f);
    EXPECT_NEAR(model.LocalEulerAngles().y, 0.0f, 1e-3f);
    harness.Frames(1);  // no motion this frame: no turn
    EXPECT_NEAR(look().Yaw(), 3.0f, 1e-4f);
}

// Pitch is clamped to -80..80 and yaw is wrapped into -180 up to but not including 180. For
// instance 179 + 25 * 0.12 = 182 becomes -178, and 70 + 900 * 0.12 = 178 stops at 80.
TEST_F(MouseLookTest, PitchAndYawStayInRangeAfterAnUpdate) {
    struct Case {
        float StartPitch, StartYaw;
        float Dx, Dy;
        float Pitch, Yaw;
    };
    const std::vector<Case> cases = {
        {0, 179, 25, 0, 0, -178},    // across +180 wraps to the negative side
        {0, -179, -25, 0, 0, 178},   // and back
        {0, 10, 1500, 0, 0, -170},   // 1,500 px is a half turn
        {70, 0, 0, 900, 80, 0},     // looking down stops at 80
        {-70, 0, 0, -900, -80, 0},  // looking up stops at -80
        {0, 720, 0, 0, 0, 0},       // a yaw far out comes back into range
    };
    for (const Case& c : cases) {
        // Written straight into the fields, so each case starts from its own angles and not from
        // where the last one ended.
        look()._xRotation = c.StartPitch;
        look()._yRotation = c.StartYaw;
        harness.MouseDelta(c.Dx, c.Dy);
        harness.Frames(1);
        EXPECT_NEAR(look().Pitch(), c.Pitch, 1e-3f) << c.StartPitch << " " << c.Dy;
        EXPECT_NEAR(look().Yaw(), c.Yaw, 1e-3f) << c.StartYaw << " " << c.Dx;
        EXPECT_GE(look().Yaw(), -180.0f);
        EXPECT_LT(look().Yaw(), 180.0f);
    }
}

TEST_F(MouseLookTest, AimingReportsAnglesInZeroTo360) {
    const glm::vec3 player{0, 0, 0};
    // The offset (-1, -1) in x and z points to -135 degrees, which is reported as 225.
    look().LookTarget({-1, 5, -1}, player);  // behind on the left, height ignored
    EXPECT_NEAR(look().Yaw(), 225.0f, 1e-3f);
    EXPECT_NEAR(look().Pitch(), 0.0f, 1e-3f);
    look().LookTargetNotInPlane({0, -1, 1}, player);  // ahead and below
    EXPECT_NEAR(look().Yaw(), 0.0f, 1e-3f);
    EXPECT_NEAR(look().Pitch(), 45.0f, 1e-3f);
    // Looking up by 45 degrees is -45, reported here as 315.
    look().LookTargetNotInPlane({0, 1, 1}, player);  // ahead and above
    EXPECT_NEAR(look().Pitch(), 315.0f, 1e-3f);
    look().LookTarget(player, player);  // no direction at all
    EXPECT_EQ(look().Yaw(), 0.0f);
}

// Aiming stores an upward pitch as 315, which the update must turn into -45 before clamping.
// Clamping 315 directly would give 80 and tip the view down.
TEST_F(MouseLookTest, AnAimAboveTheEyeStillLooksUpAfterTheNextUpdate) {
    look().LookTargetNotInPlane({0, 1, 1}, {0, 0, 0});
    look().LookTarget({-1, 0, -1}, {0, 0, 0});
    // The horizontal distance to (-1, -1) is the square root of 2, so an equal height makes the
    // angle exactly 45 degrees.
    look().LookTargetNotInPlane({-1, 1.41421356f, -1}, {0, 0, 0});
    harness.Frames(1);
    EXPECT_NEAR(look().Pitch(), -45.0f, 1e-2f);
    EXPECT_NEAR(look().Yaw(), -135.0f, 1e-2f);
}

TEST_F(MouseLookTest, SmoothingApproachesTheDeltaWithoutOvershoot) {
    look()._smoothInput = true;
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i) {
        // Motion counts for one frame only, so it is sent again each time to keep the target at
        // 60.
        harness.MouseDelta(60, 0);
        harness.Frames(1);
        seen.push_back(look()._currentInputVector.x);
    }
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen.front(), 60.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 60.0f);
    }
    EXPECT_NEAR(seen.back(), 60.0f, 0.5f);
}

// The motion still reaches the input's record while it is disabled, so the look has to check the
// state itself; 600 px would otherwise turn it by 72 degrees.
TEST_F(MouseLookTest, NothingTurnsWhileTheInputIsNotEnabled) {
    input.SetInputEnabled(false);
    harness.MouseDelta(600, 0);
    harness.Frames(1);
    EXPECT_EQ(look().Yaw(), 0.0f);
}

TEST_F(MouseLookTest, CursorIsHiddenAndLockedUnlessInFreeMode) {
    EXPECT_TRUE(platform.CursorLocked());
    EXPECT_FALSE(platform.CursorVisible());
    // Free mode releases the cursor but keeps it hidden, unlike working with a panel, which also
    // shows it.
    player.freeMode = true;
    harness.Frames(1);
    EXPECT_FALSE(platform.CursorLocked());
    EXPECT_FALSE(platform.CursorVisible());
    player.freeMode = false;
    harness.Frames(1);
    EXPECT_TRUE(platform.CursorLocked());

    look().SetCursorLock(false);  // the player starts working with a panel
    // Unlocking takes effect in the call itself, with no frame in between, and the frames below
    // must not lock it again.
    EXPECT_FALSE(platform.CursorLocked());
    EXPECT_TRUE(platform.CursorVisible());
    harness.Frames(3);
    EXPECT_TRUE(platform.CursorVisible());
    look().SetCursorLock(true);
    harness.Frames(1);
    EXPECT_TRUE(platform.CursorLocked());
    EXPECT_FALSE(platform.CursorVisible());

    look()._cursorIsLocked = false;
    harness.Frames(1);
    EXPECT_FALSE(platform.CursorLocked());
    EXPECT_TRUE(platform.CursorVisible());
}

TEST_F(MouseLookTest, CursorStaysAsItIsWhileTheInputIsNotEnabled) {
    input.SetInputEnabled(false);
    // The opposite of the usual locked and hidden state, so a write by the look would show.
    platform.SetCursorLocked(false);
    platform.SetCursorVisible(true);
    harness.Frames(2);
    look().UpdateCursorLock();
    EXPECT_FALSE(platform.CursorLocked());
    EXPECT_TRUE(platform.CursorVisible());
}

TEST_F(MouseLookTest, ThirdPersonLevelsTheModelAndKeepsTheAngles) {
    harness.MouseDelta(60, 60);
    harness.Frames(1);
    driver.FirstPerson = false;
    harness.MouseDelta(600, 0);
    harness.Frames(1);
    EXPECT_NEAR(model.LocalEulerAngles().x, 0.0f, 1e-4f);
    // Both angles stay at 60 * 0.12 = 7.2 from the first-person frame; the 600 px sent in third
    // person add nothing.
    EXPECT_NEAR(look().Yaw(), 7.2f, 1e-4f);
    EXPECT_NEAR(look().Pitch(), 7.2f, 1e-4f);
}

}  // namespace
