#include <gtest/gtest.h>

#include "tests/game/world/TerrainTestWorld.h"

namespace Brickvale {
namespace {

// The world paints on its generation thread while the main thread asks for
// columns nobody has seen yet: both go through the generator, never at once.
TEST(EarthTerrainThreads, StreamingAndColumnQueriesShareTheGenerator) {
    Testing::TerrainTestWorld earth;
    earth.world->SetViewDistance(4);
    earth.Initialize();
    EarthTerrain reference;
    reference.Configure(earth.content, earth.world->Types());
    const glm::dvec3 anchor{0.5, earth.world->GetTerrainHeight({0.5, 0.0, 0.5}) + 2.0, 0.5};
    int frames = 0, queried = 0;
    do {
        earth.world->Update(anchor);
        for (int k = 0; k < 8; ++k, ++queried) {
            const int x = 300 + queried * 7, z = -200 - queried * 3;
            ASSERT_EQ(earth.world->GetHeightMapInfo(x, z).groundLevel, reference.TerrainHeight(x, z)) << x << "," << z;
        }
    } while (!earth.world->StreamingIdle() && ++frames < 100000);
    EXPECT_TRUE(earth.world->StreamingIdle());
    EXPECT_GT(earth.world->RenderedChunkCount(), 50u);
}

}  // namespace
}  // namespace Brickvale
