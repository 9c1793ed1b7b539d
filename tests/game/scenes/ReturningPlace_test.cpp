#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "tests/game/scenes/PlayWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
using Testing::PlayWorld;

int Ground(Voxel::VoxelWorld& world, double x, double z) {
    return EarthTerrainOf(world)->TerrainHeight(x, z);
}

// Where the player stood and looked when the game closed is where the next
// start puts them, whether the last save was an autosave or the quit.
TEST(ReturningPlace, TheNextStartIsWhereThePlayerLeft) {
    Testing::TempDir dir;
    PlayWorld::SeedReturningPlayer(dir.Path());
    glm::dvec3 left;
    float yaw = 0.0f;
    glm::dvec3 firstStart;
    {
        PlayWorld play(dir.Path());
        ASSERT_TRUE(play.Ready);
        firstStart = play.WorldPosition();
        Voxel::VoxelWorld& world = play.World();
        // A walk away from the start, then a turn to the east.
        const double x = firstStart.x + 23.0, z = firstStart.z - 17.0;
        play.Player->MoveTo(glm::vec3(world.ToScene({x, Ground(world, x, z) + 1.5, z})));
        play.Player->_mouseLook._yRotation = 90.0f;
        ASSERT_TRUE(play.Game->RunUntil([&] { return play.Player->OnGround(); }, 1200));
        play.Game->Frames(10);
        left = play.WorldPosition();
        yaw = play.Player->_mouseLook.Yaw();
        ASSERT_GT(glm::length(left - firstStart), 20.0);
    }  // closing the game saves
    {
        PlayWorld play(dir.Path());
        ASSERT_TRUE(play.Ready);
        EXPECT_LT(glm::length(play.WorldPosition() - left), 0.75) << "back where they left";
        EXPECT_NEAR(Testing::AngleBetween(play.Player->_mouseLook.Yaw(), yaw), 0.0f, 0.5f);
    }
}

struct LostPlace {
    const char* name;
    double dy;  // from the ground under the place
    const char* warning;
};

class ReturningPlaceFallsBack : public ::testing::TestWithParam<LostPlace> {};

// A kept place inside the ground, or below the world, is no place to start:
// the player starts on flat ground instead, and the log says why.
TEST_P(ReturningPlaceFallsBack, ToTheFlatGroundSearch) {
    const LostPlace& c = GetParam();
    Testing::TempDir dir;
    PlayWorld::SeedReturningPlayer(dir.Path());
    glm::dvec3 bad;
    {
        PlayWorld play(dir.Path());
        ASSERT_TRUE(play.Ready);
        Voxel::VoxelWorld& world = play.World();
        const glm::dvec3 here = play.WorldPosition();
        bad = {here.x + 6.0, 0.0, here.z + 6.0};
        bad.y = c.dy < -500.0 ? c.dy : Ground(world, bad.x, bad.z) + c.dy;
        // Solid whatever the ground holds there (a cave, say).
        if (c.dy > -500.0)
            if (const Voxel::VoxelType* bricks = world.Types().Find("Bricks"))
                for (int dy = -2; dy <= 2; ++dy) world.VoxelPlace(bad + glm::dvec3(0.0, dy, 0.0), bricks);
        // Moved there at the very end, so the quit keeps exactly this place.
        play.Player->MoveTo(glm::vec3(world.ToScene(bad)));
    }
    Testing::LogCapture log;
    PlayWorld play(dir.Path());
    ASSERT_TRUE(play.Ready);
    EXPECT_TRUE(log.Contains(c.warning));
    const glm::dvec3 start = play.WorldPosition();
    EXPECT_GT(std::abs(start.y - bad.y), 3.0);
    EXPECT_TRUE(play.Player->OnGround());
    const glm::ivec3 middle(static_cast<int>(std::floor(start.x)), static_cast<int>(std::floor(start.y)),
                            static_cast<int>(std::floor(start.z)));
    EXPECT_FALSE(play.World().IsSolid(middle)) << "the body stands in the open";
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReturningPlaceFallsBack,
    ::testing::Values(LostPlace{"InsideTheGround", -12.0, "The saved place of the player is inside blocks"},
                      LostPlace{"BelowTheWorld", -1000.0, "The saved place of the player lies outside the world"}),
    [](const ::testing::TestParamInfo<LostPlace>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Brickvale
