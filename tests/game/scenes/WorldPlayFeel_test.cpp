#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Markers.h"
#include "engine/ui/BasicWidgets.h"
#include "game/input/MouseLook.h"
#include "game/ui/ActionModeLabel.h"
#include "tests/game/scenes/PlayWorld.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
using Testing::PlayWorld;

int BlocksInStock() {
    int sum = 0;
    for (const ItemData& e : DataManager::Instance()->UserData.ListItemDatas) sum += e.Amount;
    return sum;
}

float HorizontalSpeed(const PlayerManager& player) {
    const glm::vec3 v = player.GetComponent<Engine::Rigidbody>()->Velocity();
    return glm::length(glm::vec2(v.x, v.z));
}

class WorldPlayFeel : public ::testing::Test {
protected:
    void Start(bool touch) {
        PlayWorld::SeedReturningPlayer(_dir.Path());
        _play = std::make_unique<PlayWorld>(_dir.Path(), touch);
        ASSERT_TRUE(_play->Ready);
    }
    // Lifts off and climbs clear of the ground, with the given way up held.
    void FlyClear(const std::function<void(bool)>& holdUp) {
        ASSERT_TRUE(P().IsFlying());
        holdUp(true);
        G().Seconds(1.0f);
        holdUp(false);
        G().Frames(10);
    }
    Testing::Harness& G() { return *_play->Game; }
    PlayerManager& P() { return *_play->Player; }

    Testing::TempDir _dir;
    std::unique_ptr<PlayWorld> _play;
};

// Vertical flight at 6-8 units a second both ways, and twice the walking
// speed sideways, on the keyboard: F, Space, Shift, W.
TEST_F(WorldPlayFeel, FlyingOnTheKeyboard) {
    Start(false);
    G().PressKey(Engine::Key::F);
    G().Frames(2);
    ASSERT_TRUE(P().IsFlying());
    FlyClear([this](bool down) { down ? G().KeyDown(Engine::Key::Space) : G().KeyUp(Engine::Key::Space); });

    float y0 = _play->Height();
    G().KeyDown(Engine::Key::Space);
    G().Seconds(2.0f);
    G().KeyUp(Engine::Key::Space);
    const float up = (_play->Height() - y0) / 2.0f;
    EXPECT_GE(up, 6.0f);
    EXPECT_LE(up, 8.0f);

    G().Frames(10);
    y0 = _play->Height();
    G().KeyDown(Engine::Key::LeftShift);
    G().Seconds(1.0f);
    G().KeyUp(Engine::Key::LeftShift);
    const float down = (y0 - _play->Height()) / 1.0f;
    EXPECT_GE(down, 6.0f);
    EXPECT_LE(down, 8.0f);

    G().KeyDown(Engine::Key::W);
    G().Seconds(2.0f);
    EXPECT_NEAR(HorizontalSpeed(P()), 2.0f * P()._maxWalkSpeed, 0.1f * P()._maxWalkSpeed);
    G().KeyUp(Engine::Key::W);
}

// The touch scheme's fly button and held fly-up and fly-down buttons.
TEST_F(WorldPlayFeel, FlyingWithTheTouchButtons) {
    Start(true);
    G().Tap(_play->CentreOf("ButtonActiveFly").x, _play->CentreOf("ButtonActiveFly").y);
    ASSERT_TRUE(G().RunUntil([&] { return P().IsFlying(); }, 60));
    G().Frames(40);  // the fly buttons grow in
    const glm::vec2 upButton = _play->CentreOf("ButtonFlyUp");
    const glm::vec2 downButton = _play->CentreOf("ButtonFlyDown");
    FlyClear([&](bool down) { down ? G().TouchDown(0, upButton.x, upButton.y) : G().TouchUp(0, upButton.x, upButton.y); });

    float y0 = _play->Height();
    G().TouchDown(0, upButton.x, upButton.y);
    G().Seconds(2.0f);
    G().TouchUp(0, upButton.x, upButton.y);
    const float up = (_play->Height() - y0) / 2.0f;
    EXPECT_GE(up, 6.0f);
    EXPECT_LE(up, 8.0f);
    EXPECT_EQ(P().GetCurrentAction(), CurrentAction::Block) << "holding fly-up switches no mode";

    G().Frames(10);
    y0 = _play->Height();
    G().TouchDown(0, downButton.x, downButton.y);
    G().Seconds(1.0f);
    G().TouchUp(0, downButton.x, downButton.y);
    const float down = y0 - _play->Height();
    EXPECT_GE(down, 6.0f);
    EXPECT_LE(down, 8.0f);
}

// The desktop look turns by the pixels moved: 1,500 px is a half turn
// however the sweep is cut into frames, and the settings' factor scales it.
TEST_F(WorldPlayFeel, TheMouseLookTurnsByThePixel) {
    Start(false);
    MouseLook& look = P()._mouseLook;
    const auto sweep = [&](int frames) {
        const float before = look.Yaw();
        for (int i = 0; i < frames; ++i) {
            G().MouseDelta(1500.0f / static_cast<float>(frames), 0.0f);
            G().Frames(1);
        }
        G().Frames(2);
        return Testing::AngleBetween(look.Yaw(), before);
    };
    // A half turn reads as ±180; only its size matters.
    for (int frames : {5, 30, 120}) EXPECT_NEAR(std::abs(sweep(frames)), 180.0f, 1.0f) << frames << " frames";

    const float pitch = look.Pitch();
    G().MouseDelta(0.0f, 100.0f);
    G().Frames(3);
    EXPECT_NEAR(look.Pitch() - pitch, 12.0f, 0.2f) << "a pull down looks down by 0.12 degrees a pixel";

    G().Runtime().Services().Get<Engine::Platform>()->Prefs().SetFloat(MouseLook::LookSensitivityKey, 0.5f);
    const float before = look.Yaw();
    G().MouseDelta(500.0f, 0.0f);
    G().Frames(3);
    EXPECT_NEAR(Testing::AngleBetween(look.Yaw(), before), 30.0f, 0.5f) << "half as fast at 0.5";
}

// A drag across the width of the screen turns a half turn.
TEST_F(WorldPlayFeel, ATouchDragAcrossTheScreenTurnsHalfRound) {
    Start(true);
    MouseLook& look = P()._mouseLook;
    const float before = look.Yaw();
    G().Drag(0, 700.0f, 300.0f, 1180.0f, 300.0f, 24);  // 480 of the 1280 pixels
    G().Frames(4);
    EXPECT_NEAR(Testing::AngleBetween(look.Yaw(), before), 180.0f * 480.0f / 1280.0f, 6.0f);
}

// A right click with no left click before it breaks what is under the
// crosshair; holding it keeps swinging; Q goes to hitting and back, and the
// HUD names the mode.
TEST_F(WorldPlayFeel, TheRightButtonBreaksWhatTheCrosshairShows) {
    Start(false);
    P()._mouseLook._xRotation = 70.0f;  // the ground in front of the feet
    G().Frames(3);
    int hits = 0;
    P().EventOnHitBlock.AddListener([&hits] { ++hits; });
    const float cx = 640.0f, cy = 360.0f;
    G().Click(cx, cy, Engine::MouseButton::Right);
    ASSERT_TRUE(G().RunUntil([&] { return hits > 0; }, 120)) << "the first right click already hits";

    hits = 0;
    G().MouseDown(cx, cy, Engine::MouseButton::Right);
    G().Seconds(3.0f);
    G().MouseUp(cx, cy, Engine::MouseButton::Right);
    EXPECT_GE(hits, 3) << "a held button keeps swinging";
    G().Seconds(1.0f);
    const int afterRelease = hits;
    G().Seconds(1.0f);
    EXPECT_EQ(hits, afterRelease) << "and stops when let go";

    auto* label = G().Scene().FindObjectOfType<ActionModeLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Label->GetText(), ActionModeLabel::BuildText);
    G().PressKey(Engine::Key::Q);
    G().Frames(2);
    EXPECT_EQ(P().GetCurrentAction(), CurrentAction::Hit);
    EXPECT_EQ(label->Label->GetText(), ActionModeLabel::HitText);
    G().PressKey(Engine::Key::Q);
    G().Frames(2);
    EXPECT_EQ(P().GetCurrentAction(), CurrentAction::Block);
    EXPECT_EQ(label->Label->GetText(), ActionModeLabel::BuildText);
}

// A block past the reach: the tap changes nothing, but the crosshair says
// so for a moment; within reach it places as before.
TEST_F(WorldPlayFeel, ATapPastTheReachSaysSo) {
    Start(false);
    Voxel::VoxelWorld& world = _play->World();
    const Voxel::VoxelType* bricks = world.Types().Find("Bricks");
    ASSERT_NE(bricks, nullptr);
    // A wall straight ahead (north, +z) at eye height, 8 units off.
    P()._mouseLook._yRotation = 0.0f;
    P()._mouseLook._xRotation = 0.0f;
    G().Frames(3);
    const glm::vec3 eye = Engine::Camera::Main(G().Scene())->GetTransform().Position();
    const glm::dvec3 at = world.ToWorld(glm::dvec3(eye));
    const auto wall = [&](double distance) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) world.VoxelPlace(at + glm::dvec3(dx, dy, distance), bricks);
        G().Frames(3);
    };
    wall(8.0);
    const int stock = BlocksInStock();
    G().Click(640.0f, 360.0f);
    G().Frames(2);
    EXPECT_EQ(P().OutOfReachSignals, 1);
    EXPECT_TRUE(P().ShowsOutOfReach());
    EXPECT_EQ(P().crosshairMat->Color, P().crosshairOutOfReachColor);
    EXPECT_EQ(BlocksInStock(), stock) << "the rule stays: nothing placed";
    G().Seconds(1.0f);
    EXPECT_FALSE(P().ShowsOutOfReach());
    EXPECT_NE(P().crosshairMat->Color, P().crosshairOutOfReachColor);

    // Swinging at it says the same.
    G().PressKey(Engine::Key::Q);
    G().Frames(2);
    G().Click(640.0f, 360.0f);
    ASSERT_TRUE(G().RunUntil([&] { return P().OutOfReachSignals == 2; }, 120));

    G().PressKey(Engine::Key::Q);
    wall(3.0);
    G().Click(640.0f, 360.0f);
    G().Frames(3);
    EXPECT_EQ(BlocksInStock(), stock - 1);
    EXPECT_EQ(P().OutOfReachSignals, 2);
}

}  // namespace
}  // namespace Brickvale
