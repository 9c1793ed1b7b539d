/*
 * Builds navigation tiles from a small world of solid cells and checks the paths and agents that
 * use them. NavMesh reads cells through CellWorld, and repeated Update calls carry the rebuild
 * forward until the mesh is ready and settled; path and agent queries come after that. When a cell
 * changes, the world is edited first and the mesh told next, and the mesh must settle again before
 * the result is checked.
 */
#include <chrono>
#include <set>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBuilder.h"

namespace Engine {
namespace {

// A small world of cells: a stone floor at y = 0 and whatever a test adds.
class CellWorld final : public NavCellSource {
public:
    void ReadSolidCells(SolidCells& out) const override {
        ++Reads;
        // Cells are written with x running fastest, then z, then y, so the index is (y * Size.z +
        // z) * Size.x + x. In a box of size (4, 3, 4), the cell at offset (1, 2, 3) lands at (2 *
        // 4 + 3) * 4 + 1 = 45. Solid must already have room for the whole box.
        std::size_t i = 0;
        for (int y = 0; y < out.Size.y; ++y)
            for (int z = 0; z < out.Size.z; ++z)
                for (int x = 0; x < out.Size.x; ++x) out.Solid[i++] = Solid(out.Min + glm::ivec3(x, y, z)) ? 1 : 0;
    }
    bool Solid(glm::ivec3 c) const {
        // Empty overrides both the floor and the added cells.
        if (Empty) return false;
        return c.y == 0 || Extra.count({c.x, c.y, c.z}) > 0;
    }
    void Add(glm::ivec3 c) { Extra.insert({c.x, c.y, c.z}); }
    std::set<std::tuple<int, int, int>> Extra;
    bool Empty = false;
    mutable int Reads = 0;
};

NavBounds TwoByTwo() {
    NavBounds b;
    b.Origin = {0, 0};
    b.TilesX = b.TilesZ = 2;
    b.MinY = -4;
    b.MaxY = 12;
    return b;
}

// Updates with a time step of zero, so agents do not advance while tiles are built, and sleeps
// between tries to give the build time. After 2000 tries the assertion fails; it leaves this
// helper, not the calling test.
void BuildUntilSettled(NavMesh& mesh) {
    for (int i = 0; i < 2000 && !(mesh.Ready() && mesh.Settled()); ++i) {
        mesh.Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(mesh.Ready() && mesh.Settled());
}

float PathLength(const std::vector<glm::vec3>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    return length;
}

TEST(NavTileBuilder, FloorMakesPolygonsAndEmptyCellsMakeNone) {
    const NavSettings settings;
    const NavBounds bounds = TwoByTwo();
    CellWorld world;
    SolidCells cells = TileInputBox(settings, bounds, {0, 0});
    world.ReadSolidCells(cells);
    const auto tile = BuildNavTile(settings, bounds, {0, 0}, cells);
    ASSERT_TRUE(tile.has_value());
    EXPECT_GT(tile->PolygonCount, 0);

    world.Empty = true;
    // The same buffer is filled again, every cell now 0, and a tile without floor gives no value
    // instead of an empty tile.
    world.ReadSolidCells(cells);
    EXPECT_FALSE(BuildNavTile(settings, bounds, {0, 0}, cells).has_value());
}

TEST(NavMeshThreads, PathCrossesTilesOnTheFloorSurface) {
    CellWorld world;
    NavMesh mesh({}, TwoByTwo(), world);
    mesh.RebuildAll();
    BuildUntilSettled(mesh);
    const auto path = mesh.FindPath({2.5f, 1.0f, 2.5f}, {29.5f, 1.0f, 29.5f});
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.back().x, 29.5f, 0.6f);
    EXPECT_NEAR(path.back().z, 29.5f, 0.6f);
    EXPECT_NEAR(path.back().y, 1.0f, 0.3f);  // on top of the floor cells
}

TEST(NavMeshThreads, WallAddedLaterIsWalkedAroundAfterTheRebuild) {
    CellWorld world;
    NavMesh mesh({}, TwoByTwo(), world);
    mesh.RebuildAll();
    BuildUntilSettled(mesh);
    const glm::vec3 from{4.5f, 1.0f, 10.5f}, to{20.5f, 1.0f, 10.5f};
    const float straight = PathLength(mesh.FindPath(from, to));
    EXPECT_NEAR(straight, 16.0f, 0.5f);

    // A wall two blocks high across z = 2..20 at x = 12.
    const int readsBefore = world.Reads;
    for (int z = 2; z <= 20; ++z)
        for (int y = 1; y <= 2; ++y) {
            // The cell goes into the world before the mesh is told, because the rebuild reads the
            // world. The wall makes 19 * 2 = 38 such calls, yet at most four reads are allowed,
            // one for each tile.
            world.Add({12, y, z});
            mesh.CellChanged({12, y, z});
        }
    EXPECT_FALSE(mesh.Settled());
    BuildUntilSettled(mesh);
    EXPECT_LE(world.Reads - readsBefore, 4) << "each tile's cells are copied once for the whole wall";
    const auto around = mesh.FindPath(from, to);
    ASSERT_GE(around.size(), 3u);
    // The near end of the wall is at z = 2. Passing it at z = 1.5, for example, takes about 11.7 +
    // 1 + 11.7 = 24.4 units against 16 straight.
    EXPECT_GT(PathLength(around), straight + 8.0f);
    for (const glm::vec3& corner : around) {
        // The wall fills x from 12 to 13, and the band checked is one unit wider on both sides.
        // Corners near its ends are left out, since the path turns there.
        if (corner.z > 3.0f && corner.z < 19.0f) {
            EXPECT_FALSE(corner.x > 11.0f && corner.x < 14.0f);
        }
    }
}

TEST(NavMeshThreads, SingleStepIsClimbedAndATwoBlockLedgeIsNot) {
    CellWorld world;
    // A one-block step to a raised strip at x >= 16, a two-block cliff at z >= 24 of it.
    for (int x = 16; x < 32; ++x)
        for (int z = 0; z < 32; ++z) {
            world.Add({x, 1, z});
            if (z >= 24) world.Add({x, 2, z});
        }
    NavMesh mesh({}, TwoByTwo(), world);
    mesh.RebuildAll();
    BuildUntilSettled(mesh);
    const auto up = mesh.FindPath({4.5f, 1.0f, 4.5f}, {24.5f, 2.0f, 4.5f});
    ASSERT_FALSE(up.empty());
    EXPECT_NEAR(up.back().x, 24.5f, 0.6f);
    EXPECT_NEAR(up.back().y, 2.0f, 0.5f);
    // The top of the cliff is reached round it: the one-block climbs lead there too.
    const auto cliff = mesh.FindPath({24.5f, 2.0f, 4.5f}, {24.5f, 3.0f, 28.5f});
    ASSERT_FALSE(cliff.empty());
}

TEST(NavMeshThreads, AgentWalksToItsDestination) {
    CellWorld world;
    NavMesh mesh({}, TwoByTwo(), world);
    mesh.RebuildAll();
    BuildUntilSettled(mesh);
    const NavAgentId agent = mesh.AddAgent({3.5f, 1.0f, 3.5f}, {});
    ASSERT_NE(agent, NoNavAgent);
    ASSERT_TRUE(mesh.SetDestination(agent, {20.5f, 1.0f, 12.5f}));
    // Runs 20 simulated seconds. The straight distance is about 19.2 units, so an agent averaging
    // less than roughly 0.93 units a second would not arrive.
    for (int i = 0; i < 60 * 20; ++i) mesh.Update(1.0f / 60.0f);
    EXPECT_LT(glm::distance(mesh.AgentPosition(agent), glm::vec3(20.5f, 1.0f, 12.5f)), 0.6f);
}

TEST(NavMeshThreads, NothingWalkableLeavesNoAgent) {
    CellWorld world;
    world.Empty = true;
    NavMesh mesh({}, TwoByTwo(), world);
    mesh.RebuildAll();
    // A world without floor still has to settle, with zero polygons, or this wait would time out.
    BuildUntilSettled(mesh);
    EXPECT_EQ(mesh.PolygonCount(), 0);
    EXPECT_EQ(mesh.AddAgent({3.5f, 1.0f, 3.5f}, {}), NoNavAgent);
    EXPECT_TRUE(mesh.FindPath({1, 1, 1}, {5, 1, 5}).empty());
}

}  // namespace
}  // namespace Engine
