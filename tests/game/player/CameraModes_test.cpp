/*
 * Runs the player in a live arena world, switches views by key press, method call or direct field
 * write, and checks what follows from the switch. The result is read from the object the camera is
 * parented to, the active flags of the rigs and models, the fog values, the near clip plane and
 * the crosshair's cast counter. Part of a switch is delayed, so some tests let time pass before
 * they check, while others look straight after the key. The crosshair test on a world without a
 * template builds its own harness instead of using the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Markers.h"
#include "game/player/OrbitCameraRig.h"
#include "game/player/PlayerManager.h"
#include "tests/game/player/PlayerWorldArena.h"
#include "tests/support/LogCapture.h"

namespace Brickvale {
namespace {
using Testing::PlayerWorldArena;

// Adds shorthands to the arena for the camera key and for reading back which rig and model are in
// use.
class CameraModes : public PlayerWorldArena {
protected:
    void PressC() { Game().PressKey(Engine::Key::C); }
    // A null object counts as not shown, so an expected false holds for a missing object as well
    // as for an inactive one.
    bool Shown(Engine::GameObject* object) { return object && object->ActiveSelf(); }
    // A rig takes over by becoming the camera's parent, so the parent tells which view is really
    // in use, whatever the mode field says.
    Engine::GameObject* CameraRig() { return Player->_camera->Parent(); }
};

TEST_F(CameraModes, SwitchingBackToThirdPersonWithinTheDelayKeepsTheThirdPersonRig) {
    struct Case {
        const char* name;
        int presses;
        ModeCamera mode;
        bool firstPersonModel;
    };
    // Each case starts in first person: C goes to third, C again back to first, C a third time to third.
    for (const Case c : {Case{"third, first, third", 3, ModeCamera::ThirdPerson, false},
                         Case{"third, first", 2, ModeCamera::FirstPerson, true}}) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.presses; ++i) PressC();  // two frames each, well within 0.3 s
        // Half a second outlasts the 0.3 s delay, so a delayed step left over from an earlier
        // press would have run by now and shown up as the wrong rig or model.
        Game().Seconds(0.5f);
        EXPECT_EQ(Player->ModeCamera, c.mode);
        EXPECT_EQ(Shown(Player->_modelFirstPerson), c.firstPersonModel);
        EXPECT_EQ(Shown(Player->_modelThirdPerson), !c.firstPersonModel);
        Engine::GameObject* rig = c.mode == ModeCamera::ThirdPerson ? Player->_virtualCameraThirdPerson
                                                                     : Player->_virtualCameraFirstPerson;
        EXPECT_EQ(CameraRig(), rig);
        EXPECT_EQ(Player->_virtualCamera, rig);
        // Both cases share one world, so a case that ended in third person has to be switched back
        // before the next one counts its presses.
        if (Player->ModeCamera == ModeCamera::ThirdPerson) PressC();
        Game().Seconds(0.5f);
        ASSERT_EQ(Player->ModeCamera, ModeCamera::FirstPerson);
    }
}

TEST_F(CameraModes, TheSwitchToThirdPersonPutsTheOrbitBehindTheBodysView) {
    // The pitch of 30 is there for the last check: it must not end up in the body's rotation. The
    // yaw of 90 faces the view along +x.
    Aim(30.0f, 90.0f);
    Game().Frames(60);  // the body turns to the view
    PressC();
    ASSERT_EQ(Player->ModeCamera, ModeCamera::ThirdPerson);
    const glm::vec3 body = Player->GetTransform().Position();
    const glm::vec3 camera = Player->_camera->GetTransform().Position();
    EXPECT_LT(camera.x, body.x - 2.0f) << "behind a body that looks along +x";
    EXPECT_NEAR(Player->GetTransform().EulerAngles().x, 0.0f, 1e-3f) << "only the yaw is kept";
}

TEST_F(CameraModes, TheMiniMapOpenedInThirdPersonComesBackToThirdPerson) {
    PressC();
    ASSERT_EQ(Player->ModeCamera, ModeCamera::ThirdPerson);
    Voxel::FogSettings& fog = World().Fog();
    // Read before the map opens, because both expected fog ranges are worked out from this same
    // falloff.
    const float f = fog.fogFallOff;

    Game().PressKey(Engine::Key::M);  // the scheme's mini-map button
    EXPECT_TRUE(Player->_isInMinimap);
    // The map runs in first person mode under a rig of its own, so the third person mode must be
    // remembered elsewhere for the way back.
    EXPECT_EQ(Player->ModeCamera, ModeCamera::FirstPerson);
    EXPECT_EQ(CameraRig(), Player->_virtualCameraMiniMap);
    EXPECT_FALSE(Shown(Player->_virtualCameraFirstPerson));
    EXPECT_FLOAT_EQ(fog.fogDistance, 800.0f);
    // The fog parameters hold squared distances: x is where the fade starts and y is the span from
    // there to the full distance. With a falloff of 0.5 and a distance of 800, x would be 400 *
    // 400 = 160000 and y would be 640000 - 160000 = 480000.
    EXPECT_FLOAT_EQ(fog.globalFogParameters.x, (f * 800.0f) * (f * 800.0f));
    EXPECT_FLOAT_EQ(fog.globalFogParameters.y, 800.0f * 800.0f - (f * 800.0f) * (f * 800.0f));

    Player->ToggleMiniMap(false);
    Game().Frames(2);
    EXPECT_FALSE(Player->_isInMinimap);
    EXPECT_EQ(Player->ModeCamera, ModeCamera::ThirdPerson);
    EXPECT_EQ(CameraRig(), Player->_virtualCameraThirdPerson);
    EXPECT_FALSE(Shown(Player->_virtualCameraMiniMap));
    EXPECT_FLOAT_EQ(fog.fogDistance, 150.0f);
    EXPECT_FLOAT_EQ(fog.globalFogParameters.y, 150.0f * 150.0f - (f * 150.0f) * (f * 150.0f));
}

TEST_F(CameraModes, ACameraSwitchDuringASwingReallowsHitting) {
    Player->SetCurrentAction(CurrentAction::Hit);
    LeftClick();
    ASSERT_FALSE(Player->CanHit());
    PressC();
    // Checked right after the key press, without waiting for the swing to run out, so it is the
    // switch that must release the hit.
    EXPECT_TRUE(Player->CanHit());
    EXPECT_EQ(Player->CurrentAction(), CurrentAction::Hit) << "switching mode keeps the action";
}

TEST_F(CameraModes, LeavingTheBuildingViewPutsTheCameraBackOnThePlayersRig) {
    // The building view as the preview leaves it: its rig on, the camera under it, the model hidden.
    Player->_virtualCameraForBuilding->SetActive(true);
    Player->_camera->SetParent(Player->_virtualCameraForBuilding, false);
    Player->_virtualCamera->SetActive(false);
    Player->_modelFirstPerson->SetActive(false);
    Player->_previewBuilding = true;

    // One call has to undo all the state set by hand above, and it also selects the Build action.
    Player->GoHomeUIManager();
    EXPECT_EQ(Player->CurrentAction(), CurrentAction::Build);
    EXPECT_FALSE(Player->_previewBuilding);
    EXPECT_EQ(CameraRig(), Player->_virtualCameraFirstPerson);
    EXPECT_TRUE(Shown(Player->_virtualCameraFirstPerson));
    EXPECT_FALSE(Shown(Player->_virtualCameraForBuilding));
    EXPECT_TRUE(Shown(Player->_modelFirstPerson));
}

TEST_F(CameraModes, UndergroundTheNearPlaneDropsAndComesBack) {
    Engine::Camera* camera = Player->_camera->GetComponent<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::dvec3 open = glm::dvec3(Origin) + glm::dvec3(0.5, 1.0, 0.5);  // the arena's air
    // Deep under the landscape's surface at the same column.
    const float surface = World().GetTerrainHeight(open);
    // Six units below the terrain height of the same column, so only the height differs between
    // the two positions.
    const glm::dvec3 cave(open.x, surface - 6.0f, open.z);
    struct Case {
        float userNear;
        float underground;
    };
    // The plane drops to 0.08 only from a clearly larger value. The 0.081 case rules out a plain
    // minimum, which would give 0.08, and the 0.05 case shows that a smaller value is never
    // raised.
    for (const Case c : {Case{0.3f, 0.08f}, Case{0.081f, 0.081f}, Case{0.05f, 0.05f}}) {
        SCOPED_TRACE(c.userNear);
        camera->NearClip = c.userNear;
        // The user's own value is kept apart from the camera's current one, so both are set to
        // start from a consistent state.
        Player->_lastUserCameraNearClipPlane = c.userNear;
        // The position is handed in directly, so the body does not have to travel into the ground.
        Player->CharacterChangedXZPosition(cave);
        EXPECT_TRUE(Player->IsUnderground);
        EXPECT_FLOAT_EQ(camera->NearClip, c.underground);
        Player->CharacterChangedXZPosition(open);
        EXPECT_FALSE(Player->IsUnderground);
        EXPECT_FLOAT_EQ(camera->NearClip, c.userNear);
    }
}

TEST_F(CameraModes, TheCrosshairSitsUnderTheCameraAndMarksABlockInReach) {
    ASSERT_NE(Player->crosshair, nullptr);
    EXPECT_EQ(Player->crosshair->Name(), "Crosshair");
    EXPECT_EQ(Player->crosshair->Parent(), Player->_camera);
    ASSERT_NE(Player->crosshairMat, nullptr);
    Aim(0.0f, 0.0f);
    // With no block in reach the crosshair starts in its normal colour, which gives the later
    // change something to differ from.
    EXPECT_FALSE(Player->crosshairOnBlock);
    EXPECT_EQ(Player->crosshairMat->Color, Player->crosshairNormalColor);

    Place({0, 1, 3}, "Stone");
    Player->forceUpdateCrosshair = 1;  // a still camera casts only when forced
    Game().Frames(1);
    EXPECT_TRUE(Player->crosshairOnBlock);
    EXPECT_EQ(Player->crosshairMat->Color, Player->crosshairOnTargetColor);

    // Once the world is streamed and the camera rests, casts stop; a force of two casts twice more.
    ASSERT_TRUE(Game().RunUntil([&] { return World().StreamingIdle(); }, 6000));
    bool resting = false;
    // Rest means that the cast counter stood still for 5 frames. Up to 120 such windows are tried,
    // 600 frames in all.
    for (int i = 0; i < 120 && !resting; ++i) {
        const int casts = Player->CrosshairCasts;
        Game().Frames(5);
        resting = Player->CrosshairCasts == casts;
    }
    ASSERT_TRUE(resting) << "a still camera casts only when forced";
    const int casts = Player->CrosshairCasts;
    Player->forceUpdateCrosshair = 2;
    // Four frames are more than the two forced casts need, so a total of exactly two more shows
    // that the force is used up and casting stops again.
    Game().Frames(4);
    EXPECT_EQ(Player->CrosshairCasts, casts + 2);
}

}  // namespace
}  // namespace Brickvale

namespace Brickvale {
namespace {

TEST(Crosshair, AWorldWithoutATemplateLogsItAndRunsWithoutOne) {
    // Created before the harness so that messages logged while the world loads are captured too.
    Testing::LogCapture log;
    Testing::Harness game("WorldPcTest");
    auto* player = game.Scene().FindObjectOfType<PlayerManager>();
    ASSERT_NE(player, nullptr);
    game.Frames(30);
    EXPECT_TRUE(log.Contains("Crosshair prefab not assigned to this world."));
    EXPECT_EQ(player->crosshair, nullptr);
    EXPECT_EQ(player->CrosshairCasts, 0);
}

}  // namespace
}  // namespace Brickvale

namespace Brickvale {
namespace {

TEST_F(CameraModes, TheOrbitRigTurnsFromTheLookDeltaThroughItsInputProvider) {
    PressC();
    ASSERT_EQ(Player->ModeCamera, ModeCamera::ThirdPerson);
    auto* orbit = Player->_virtualCameraThirdPerson->GetComponent<OrbitCameraRig>();
    ASSERT_NE(orbit, nullptr);
    ASSERT_NE(orbit->AxisProvider, nullptr);
    const float before = orbit->HorizontalAxisValue;
    for (int i = 0; i < 10; ++i) {
        Game().MouseDelta(30.0f, 0.0f);
        Game().Frames(1);
    }
    // Takes the turn across the 360 degree seam. From 350 to 10 gives 10 - 350 + 360 = 20. From 10
    // to 350 gives 700, which wraps to 340 and becomes -20 on the next line.
    float turned = std::fmod(orbit->HorizontalAxisValue - before + 360.0f, 360.0f);
    if (turned > 180.0f) turned -= 360.0f;
    // Only the size of the turn is checked, so either direction passes.
    EXPECT_GT(std::abs(turned), 1.0f) << "a sideways look turns the orbit";
}

}  // namespace
}  // namespace Brickvale
