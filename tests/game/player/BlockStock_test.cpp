#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "game/player/PlayerToolBar.h"
#include "game/state/TutorialMark.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;

int StockTotal() {
    int total = 0;
    for (const ItemData& e : DataManager::Instance()->UserData.ListItemDatas) total += e.Amount;
    return total;
}

// The cells around a point, to see which of them a click changed.
std::map<std::tuple<int, int, int>, std::uint16_t> CellsAround(Voxel::VoxelWorld& world, glm::ivec3 centre, int radius) {
    std::map<std::tuple<int, int, int>, std::uint16_t> cells;
    for (int y = -radius; y <= radius; ++y)
        for (int z = -radius; z <= radius; ++z)
            for (int x = -radius; x <= radius; ++x) {
                const glm::ivec3 c = centre + glm::ivec3(x, y, z);
                cells[{c.x, c.y, c.z}] = world.GetCell(c).Type;
            }
    return cells;
}

// Whether the body's middle line runs through a solid cell: deeper in than a
// contact the physics is still pushing apart.
bool BodyInsideBlocks(Voxel::VoxelWorld& world, const PlayerManager& player) {
    const Engine::Geometry::Aabb box = player.GetComponent<Engine::Collider>()->WorldBounds();
    const glm::dvec3 centre = world.ToWorld(glm::dvec3(box.Min + box.Max) * 0.5);
    const double reach = (box.Max.y - box.Min.y) * 0.5 - 0.25;
    for (const double dy : {-reach, 0.0, reach})
        if (world.IsSolid(Voxel::FloorToCell(centre + glm::dvec3(0.0, dy, 0.0)))) return true;
    return false;
}

// A returning player walks through the landscape looking down, turning now
// and then, and jumps and clicks to place a block every 8 frames or so.
class WalkingBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.DataDir = _dir.Path();
        options.Seed = 7;
        {  // the first start makes the player record; the tutorial is behind them
            Harness first("World", options);
            SetTutorialPending(false);
        }
        Testing::MarkGuideSeen(_dir.Path());
        _game = std::make_unique<Harness>("World", options);
        Player = PlayerManager::Instance();
        ASSERT_NE(Player, nullptr);
        Env = Voxel::VoxelEnvironment::Instance();
        ASSERT_NE(Env, nullptr);
        ASSERT_TRUE(_game->RunUntil([&] { return Player->Enabled() && !Player->WaitingForChunk(); }, 4000));
        PlayerToolBar* toolBar = Player->_toolBar;
        ASSERT_NE(toolBar, nullptr);
        ASSERT_TRUE(_game->RunUntil([&] { return toolBar->CurrentHandItem().hasItem; }));
        _game->MouseMoveTo(640.0f, 360.0f);
        _game->Frames(2);
    }

    Harness& Game() { return *_game; }
    Voxel::VoxelWorld& World() { return Env->World(); }

    PlayerManager* Player = nullptr;
    Voxel::VoxelEnvironment* Env = nullptr;

private:
    Testing::TempDir _dir;
    std::unique_ptr<Harness> _game;
};

TEST_F(WalkingBuilder, EveryBlockTakenFromTheStockIsACellInTheWorld) {
    Game().MouseDelta(0.0f, 500.0f);  // look down ahead
    Game().Frames(2);
    Game().KeyDown(Engine::Key::W);
    const float startY = Player->GetTransform().Position().y;
    int spent = 0, placed = 0, stuck = 0;
    for (int round = 0; round < 150; ++round) {
        if (round % 15 == 7) Game().MouseDelta(120.0f, 0.0f);  // turn a little
        Game().PressKey(Engine::Key::Space);
        const glm::ivec3 centre = Voxel::VoxelWorld::GetVoxelCell(World().ToWorld(Player->GetTransform().Position()));
        const auto before = CellsAround(World(), centre, 7);
        const int stockBefore = StockTotal();
        Game().Click(640.0f, 360.0f);
        spent += stockBefore - StockTotal();
        for (const auto& [cell, type] : CellsAround(World(), centre, 7))
            if (type != before.at(cell) && World().Types().Get(type).IsSolid()) ++placed;
        Game().Frames(6);
        stuck += BodyInsideBlocks(World(), *Player);
    }
    Game().KeyUp(Engine::Key::W);
    Game().Frames(30);
    RecordProperty("stock_spent", spent);
    RecordProperty("cells_placed", placed);
    EXPECT_GT(spent, 0) << "the walk placed blocks";
    EXPECT_EQ(spent, placed) << "blocks taken from the stock without a cell in the world";
    EXPECT_EQ(stuck, 0) << "rounds that ended with the body inside blocks";
    // The walk ends on the ground, not inside it or under the world.
    EXPECT_GT(Player->GetTransform().Position().y, startY - 40.0f);
}

}  // namespace
}  // namespace Brickvale
