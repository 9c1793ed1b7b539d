#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerManager.h"
#include "tests/support/Harness.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {

// The body over the streamed world of WorldPcTest, walked with the keyboard.
TEST(TestGroundPlayer, WalksOverTheStreamedTerrainWithTheKeyboard) {
    Testing::Harness game("WorldPcTest");
    auto* environment = game.Scene().FindObjectOfType<Voxel::VoxelEnvironment>();
    auto* player = game.Scene().FindObjectOfType<PlayerManager>(true);
    ASSERT_NE(environment, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(environment->characterController, player);

    // It waits for the world and the chunk under it, then lands on the ground.
    game.Frames(1);
    EXPECT_FALSE(player->Enabled());
    ASSERT_TRUE(game.RunUntil([&] { return environment->initialized(); }, 20000));
    ASSERT_TRUE(game.RunUntil([&] { return player->Enabled() && player->OnGround(); }, 3000));
    const Voxel::VoxelWorld& world = environment->World();
    const glm::vec3 landed = player->GetTransform().Position();
    const glm::dvec3 cell = world.ToWorld(glm::dvec3(landed));
    EXPECT_TRUE(world.IsSolid({static_cast<int>(std::floor(cell.x)), static_cast<int>(std::floor(cell.y - 0.9 - 0.5)),
                               static_cast<int>(std::floor(cell.z))}))
        << "stands on a solid cell";

    // Trees of the landscape may stand in the way: what counts is that the
    // keys drive the body at walking speed and that it stays on the ground.
    auto insideTerrain = [&] {
        const glm::dvec3 p = world.ToWorld(glm::dvec3(player->GetTransform().Position()));
        return world.IsSolid({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                              static_cast<int>(std::floor(p.z))});
    };
    game.KeyDown(Engine::Key::W);
    float fastest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        game.Frames(1);
        const glm::vec3 v = player->Body()->Velocity();
        fastest = std::max(fastest, glm::length(glm::vec2(v.x, v.z)));
        ASSERT_FALSE(insideTerrain()) << "frame " << i;
    }
    game.KeyUp(Engine::Key::W);
    game.Frames(60);
    const glm::vec3 walked = player->GetTransform().Position();
    EXPECT_NEAR(fastest, player->_maxWalkSpeed, 0.3f);
    EXPECT_GT(glm::length(glm::vec2(walked.x - landed.x, walked.z - landed.z)), 0.5f);
    EXPECT_GT(walked.y, landed.y - 3.0f) << "still on the terrain, not through it";
    EXPECT_TRUE(player->OnGround());
    EXPECT_LT(glm::length(player->Body()->Velocity()), 0.5f) << "stops when the key is let go";
}

}  // namespace
}  // namespace Brickvale
