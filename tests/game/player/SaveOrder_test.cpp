#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <numeric>

#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialMark.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"
#include "tests/support/StoreIntegrity.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/persistence/WorldStore.h"
#include "voxel/world/VoxelWorld.h"

// Blocks taken from the stock and the cells they fill must survive together:
// whatever moment a save is cut off at, and whatever keeps the world store
// from being written.
namespace Brickvale {
namespace {
namespace fs = std::filesystem;
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::IntegrityOf;

constexpr const char* PlacedBlock = "Stone";

// The stock of a record in play, and of one as the file holds it.
int StockTotal(const UserData& record) {
    return std::accumulate(record.ListItemDatas.begin(), record.ListItemDatas.end(), 0,
                           [](int sum, const ItemData& e) { return sum + e.Amount; });
}
int StoredStock(const UserData& record) {
    return std::accumulate(record.ItemDatas.begin(), record.ItemDatas.end(), 0,
                           [](int sum, const ItemData& e) { return sum + e.Amount; });
}

// A returning player's world, started afresh on the same data folder each time.
class SavingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        _options.DataDir = _dir.Path();
        _options.Seed = 7;
        {
            Harness first("World", _options);
            SetTutorialPending(false);
        }
        Testing::MarkGuideSeen(_dir.Path());
        _initialStock = StoredStock(Testing::StoredPlayer(_dir.Path()));
    }

    // Starts the world and waits until it stands and its first save is written.
    std::unique_ptr<Harness> Start() {
        auto game = std::make_unique<Harness>("World", _options);
        PlayerManager* player = PlayerManager::Instance();
        EXPECT_NE(player, nullptr);
        if (!player) return game;
        EXPECT_TRUE(game->RunUntil([&] { return player->Enabled() && !player->WaitingForChunk(); }, 4000));
        EXPECT_TRUE(game->RunUntil([&] { return player->SaveCount() > 0 && !DataManager::Instance()->SaveInProgress(); }));
        if (_cells.empty()) {
            const glm::ivec3 feet = Voxel::VoxelWorld::GetVoxelCell(World().ToWorld(player->GetTransform().Position()));
            for (int i = 0; i < 40; ++i) _cells.push_back(feet + glm::ivec3(-4 + i % 8, 6 + i / 16, 3 + (i / 8) % 2));
        }
        return game;
    }

    static Voxel::VoxelWorld& World() { return Voxel::VoxelEnvironment::Instance()->World(); }

    // Takes blocks from the stock and puts them in the world, as a build does.
    void Place(int first, int count) {
        DataManager& data = *DataManager::Instance();
        const Voxel::VoxelType* type = World().Types().Find(PlacedBlock);
        ASSERT_NE(type, nullptr);
        for (int i = first; i < first + count; ++i) {
            ASSERT_TRUE(data.TakeBlock(PlacedBlock));
            ASSERT_TRUE(World().VoxelPlace(glm::dvec3(_cells[static_cast<std::size_t>(i)]) + glm::dvec3(0.5), type));
        }
    }

    // Blocks charged against blocks in the world, after a start.
    void ExpectConsistent(Harness& game, const std::string& when) {
        DataManager& data = *DataManager::Instance();
        EXPECT_TRUE(data.LoadProblem().empty()) << when << ": " << data.LoadProblem();
        const int charged = _initialStock - StockTotal(data.UserData);
        const std::uint16_t stone = World().Types().Find(PlacedBlock)->Index;
        game.Frames(1);
        // Read from the store (or made) now, wherever streaming has got to.
        for (const glm::ivec3& c : _cells) ASSERT_NE(World().GetChunk(glm::dvec3(c) + glm::dvec3(0.5), true), nullptr);
        int inWorld = 0;
        for (const glm::ivec3& c : _cells) inWorld += World().GetCell(c).Type == stone;
        EXPECT_EQ(charged, inWorld) << when;
        EXPECT_EQ(IntegrityOf(Voxel::WorldStore::FileFor(_dir.Path() / "Worlds", World().Definition().Name)), "ok") << when;
    }

    Testing::TempDir _dir;
    HarnessOptions _options;
    int _initialStock = 0;
    std::vector<glm::ivec3> _cells;
};

// A child process places blocks and saves; it is killed at one step of the
// save each round (before the world's transaction, after its commit, after
// each record file, at the end). Each restart must find every charged block.
TEST_F(SavingWorld, AKillAtAnyStepOfASaveKeepsChargedBlocksInTheWorld) {
    { auto game = Start(); }
    const std::vector<std::pair<Voxel::SaveStep, int>> killAt = {
        {Voxel::SaveStep::Begin, 1},       {Voxel::SaveStep::WorldCommitted, 1}, {Voxel::SaveStep::FileWritten, 1},
        {Voxel::SaveStep::FileWritten, 2}, {Voxel::SaveStep::Done, 1},
    };
    int round = 0;
    for (const auto& [step, nth] : killAt) {
        const std::string when = "killed at step " + std::to_string(static_cast<int>(step)) + "/" + std::to_string(nth);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto game = Start();
            Place(round * 8, 8);
            int seen = 0;
            DataManager::Instance()->SetSaveStepObserver([step = step, nth = nth, &seen](Voxel::SaveStep s) {
                if (s == step && ++seen == nth) raise(SIGKILL);
            });
            DataManager::Instance()->SaveAll();
            DataManager::Instance()->FinishSaves();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << when << ": the child ended without being killed (" << status << ")";
        auto game = Start();
        ExpectConsistent(*game, when);
        ++round;
    }
}

// Another program holds the world store while blocks are placed: the saves
// fail, the player is told, the saved record does not charge those blocks,
// and once the store is free again the retry saves world and charge together.
TEST_F(SavingWorld, AStoreHeldByAnotherProgramChargesNothingUntilItSaves) {
    auto game = Start();
    DataManager& data = *DataManager::Instance();
    const fs::path store = Voxel::WorldStore::FileFor(_dir.Path() / "Worlds", World().Definition().Name);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    Place(0, 10);
    data.AddCoin(5, TypeCoin::Gold);  // a record saved on its own meanwhile
    data.SaveAll();
    ASSERT_TRUE(game->RunUntil([&] { return !data.WorldSaveProblem().empty(); }));
    data.AddCoin(5, TypeCoin::Gold);
    game->Frames(2);
    const UserData stored = Testing::StoredPlayer(_dir.Path());
    EXPECT_EQ(StoredStock(stored), _initialStock) << "blocks of unsaved edits are not charged on disk";
    EXPECT_EQ(stored.Gold, data.UserData.Gold) << "the gold is saved all the same";
    EXPECT_EQ(StockTotal(data.UserData), _initialStock - 10) << "in play the stock is what it is";
    EXPECT_TRUE(World().GetChunk(Voxel::ChunkKey::OfCell(_cells[0]))->IsModified());

    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(game->RunUntil([&] { return data.WorldSaveProblem().empty(); }, 1200)) << "the save is retried";
    game->Frames(2);
    EXPECT_EQ(StoredStock(Testing::StoredPlayer(_dir.Path())), _initialStock - 10);
    EXPECT_FALSE(World().GetChunk(Voxel::ChunkKey::OfCell(_cells[0]))->IsModified());
    game.reset();
    game = Start();
    ExpectConsistent(*game, "after the retry");
}

// A store held from the start: the game starts at once, leaves the file
// alone, says the world cannot be saved and charges nothing for this run.
TEST_F(SavingWorld, AStoreHeldAtTheStartIsLeftAloneAndChargesNothing) {
    { auto game = Start(); }
    fs::path file;
    for (const auto& e : fs::directory_iterator(_dir.Path() / "Worlds"))
        if (e.path().extension() == ".db") file = e.path();
    ASSERT_FALSE(file.empty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto game = Start();
        EXPECT_NE(World().StoreProblem().find("in use by another program"), std::string::npos) << World().StoreProblem();
        Place(0, 6);
        DataManager::Instance()->SaveAll();
        ASSERT_TRUE(game->RunUntil([&] { return !DataManager::Instance()->WorldSaveProblem().empty(); }));
        DataManager::Instance()->FinishSaves();
        EXPECT_EQ(StoredStock(Testing::StoredPlayer(_dir.Path())), _initialStock);
    }
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const auto& e : fs::directory_iterator(_dir.Path() / "Worlds"))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    auto game = Start();
    EXPECT_TRUE(World().StoreProblem().empty()) << World().StoreProblem();
    ExpectConsistent(*game, "after the lock was released");
}

}  // namespace
}  // namespace Brickvale
