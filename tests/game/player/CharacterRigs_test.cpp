/*
 * Checks the animated player rigs in a small test world and the box meshes built for models. The
 * world tests lay a stone floor, wait until play has begun, then feed the input object directly
 * and step frames while reading animator states and player events. Only the rig of the current
 * camera mode should react, and a swing's hit and reset must come at the times set for its clip.
 * The mesh test needs no world and inspects the vertices and indices alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/BoxModel.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/CharacterRigs.h"
#include "tests/game/player/LifecycleTestWorld.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

using Testing::LifecycleWorld;

// Brings the world to a playable state. The floor can only be placed once the environment is
// initialized, and it goes in before the wait for play so that the player has ground to stand on.
// The function returns void because ASSERT_TRUE requires it.
void PlayWithRigs(LifecycleWorld& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.Environment->initialized(); }));
    game.World().VoxelPlaceBox({-8, -1, -8}, {8, -1, 8}, game.Type("Stone"));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Frames(20);
}

// The swing's events sit in its clip: the block breaks at the hit time and
// the next swing is allowed when the clip ends.
TEST(CharacterRigs, TheSwingHitsAtItsHitTimeAndResetsAtItsEnd) {
    for (ModeCamera mode : {ModeCamera::FirstPerson, ModeCamera::ThirdPerson}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A new folder and world for each mode, so no record, block or swing carries over from the
        // first pass.
        Testing::TempDir folder;
        LifecycleWorld game({.DataFolder = folder.Path(), .WithRigs = true});
        PlayWithRigs(game);
        game.Player->ModeCamera = mode;
        // Writing the mode field does not stand for a full camera switch, so the matching rig is
        // shown and the other hidden by hand.
        game.Rigs.FirstPerson->SetActive(mode == ModeCamera::FirstPerson);
        game.Rigs.ThirdPerson->SetActive(mode == ModeCamera::ThirdPerson);
        game.Player->SetCurrentAction(CurrentAction::Hit);
        // A block straight ahead of the camera, within reach.
        const glm::vec3 eye = game.Camera->GetTransform().Position();
        // The eye's height is floored to get its cell: 1.6 gives 1, and -0.4 gives -1, where a
        // bare cast would give 0.
        const glm::ivec3 target{0, static_cast<int>(std::floor(eye.y)), 2};
        game.World().VoxelPlace(glm::dvec3(target) + 0.5, game.Type("Sand"));
        ASSERT_TRUE(game.RunUntilPlaying());
        ASSERT_TRUE(game.World().GetCell(target).HasContent());

        int hits = 0;
        game.Player->EventOnHitBlock.AddListener([&] { ++hits; });
        ASSERT_TRUE(game.Player->CanHit());
        // A tap at the centre of the screen starts the swing.
        const Engine::ScreenInfo& screen = game.Runtime().Screen();
        game.Input->ScreenPosition = {screen.Width * 0.5f, screen.Height * 0.5f};
        // The tap is held for a single frame and then cleared, so it asks for one swing only.
        game.Input->SetDoTap(true);
        game.Frames(1);
        game.Input->SetDoTap(false);
        EXPECT_FALSE(game.Player->CanHit());
        // -1 marks an event not seen yet, which lets the loop keep the first time and ignore later
        // frames.
        float hitAt = -1.0f, resetAt = -1.0f;
        for (int frame = 1; frame <= 60; ++frame) {
            game.Frames(1);
            const float t = static_cast<float>(frame) * LifecycleWorld::kDt;
            if (hitAt < 0.0f && hits > 0) hitAt = t;
            if (resetAt < 0.0f && game.Player->CanHit()) resetAt = t;
        }
        EXPECT_EQ(hits, 1);
        // Times are read in whole frames, counted from after the tap's frame, so the match allows
        // two and a half frames either way.
        EXPECT_NEAR(hitAt, kSwingHitTime, 2.5f * LifecycleWorld::kDt);
        EXPECT_NEAR(resetAt, kSwingLength, 2.5f * LifecycleWorld::kDt);
        EXPECT_FALSE(game.World().GetCell(target).HasContent()) << "255 breaks the block";
        const Engine::Animator* animator =
            mode == ModeCamera::FirstPerson ? game.Rigs.FirstPersonAnimator : game.Rigs.ThirdPersonAnimator;
        EXPECT_EQ(animator->CurrentStateName(), "Idle") << "back from the swing";
    }
}

// The movement's parameters reach the rig of the camera mode only.
TEST(CharacterRigs, MovementDrivesTheRigOfTheCameraMode) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path(), .WithRigs = true});
    PlayWithRigs(game);
    Engine::Animator& first = *game.Rigs.FirstPersonAnimator;
    Engine::Animator& third = *game.Rigs.ThirdPersonAnimator;
    EXPECT_EQ(first.CurrentStateName(), "Idle");

    game.Input->MoveInputAxis = {0.0f, 1.0f};
    game.Frames(30);
    EXPECT_FLOAT_EQ(first.GetFloat("Speed"), 1.0f);
    EXPECT_EQ(first.CurrentStateName(), "Walk");
    // The third person animator must stay untouched while the first person one walks.
    EXPECT_FLOAT_EQ(third.GetFloat("Speed"), 0.0f);

    game.Input->MoveInputAxis = {0.0f, 0.0f};
    game.Frames(60);
    EXPECT_EQ(first.CurrentStateName(), "Idle");

    // From here the jump should reach the third person animator, so its rig is made the active one
    // first.
    game.Player->ModeCamera = ModeCamera::ThirdPerson;
    game.Rigs.FirstPerson->SetActive(false);
    game.Rigs.ThirdPerson->SetActive(true);
    game.Input->Jump = true;
    game.Frames(3);
    EXPECT_EQ(third.CurrentStateName(), "Jump");
    game.Frames(60);
    EXPECT_EQ(third.CurrentStateName(), "Idle");

    // The handler keeps the state of one rig and plays it on the other.
    AnimatorHandler& handler = *game.Rigs.Handler;
    third.Play("Swim");
    // Stores the state now playing on the third person rig, to be replayed on the other rig below.
    handler.SetHashName(ModeCamera::ThirdPerson);
    EXPECT_EQ(handler._hash, Engine::AnimatorHash("Swim"));
    // This rig was switched off for the jump above and is turned on again before the stored state
    // is played on it.
    game.Rigs.FirstPerson->SetActive(true);
    handler.PlayTargetAnimation(ModeCamera::FirstPerson);
    EXPECT_EQ(first.CurrentStateName(), "Swim");
}

TEST(CharacterRigs, BoxesBecomeClosedMeshesOfTheirColour) {
    const std::vector<Engine::ModelBox> boxes{{{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0xff0000},
                                              {{2.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.5f}, 0x0000ff}};
    const Engine::MeshData mesh = Engine::BoxModel::BuildMesh(boxes, 3);
    // A box has 6 faces with 4 vertices of their own, 24 in all, and 6 * 2 triangles * 3 = 36
    // indices. Two boxes give 48 and 72.
    ASSERT_EQ(mesh.vertices.size(), 48u);
    ASSERT_EQ(mesh.indices.size(), 72u);
    // Box colours are given as 0xRRGGBB and stored with red in the lowest byte and full alpha on
    // top, so 0xff0000 becomes 0xff0000ff.
    EXPECT_EQ(mesh.vertices[0].tint, 0xff0000ffu);   // red as 0xAABBGGRR
    EXPECT_EQ(mesh.vertices[24].tint, 0xffff0000u);  // blue
    // The extent of a box's 24 vertices must equal its centre plus and minus half its size. The
    // second box spans x from 1.75 to 2.25 and y from -1 to 1. These values are exact in floating
    // point, so plain equality works.
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (std::size_t i = b * 24; i < (b + 1) * 24; ++i) {
            const glm::vec3 p(mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            EXPECT_EQ(mesh.vertices[i].layer, 3);
        }
        EXPECT_EQ(lo, boxes[b].Center - boxes[b].Size * 0.5f);
        EXPECT_EQ(hi, boxes[b].Center + boxes[b].Size * 0.5f);
    }
    // Every triangle faces out of its box, clockwise as the renderer culls.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 pa(a.x, a.y, a.z), pb(b.x, b.y, b.z), pc(c.x, c.y, c.z);
        const glm::vec3 normal = glm::cross(pb - pa, pc - pa);
        // Vertices are stored box by box, so an index divided by 24 names its box: 30 / 24 gives
        // box 1.
        const glm::vec3 centre = boxes[mesh.indices[t] / 24].Center;
        // The normal has to point the same way as the line from the box's centre to the triangle's
        // middle. The strict comparison also fails a triangle without area, whose normal is zero.
        EXPECT_GT(glm::dot(normal, (pa + pb + pc) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
}  // namespace Brickvale
