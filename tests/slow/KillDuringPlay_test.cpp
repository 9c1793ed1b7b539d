/*
 * Checks what a game process leaves on disk when it is cut off. Each round runs two child
 * processes on one data folder: a scripted World session that is killed after a random delay, then
 * a short Menu session that has to exit with 0. The test then compares the saved item stock with
 * the stock before the first round, and counts the placed cells in the chunk database to see that
 * they cover what was charged. The folder is carried from round to round, so the effects of
 * earlier kills stay in view.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "game/state/ItemFactory.h"
#include "game/state/TutorialMark.h"
#include "game/world/EarthWorld.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"
#include "tests/support/StoreIntegrity.h"
#include "voxel/persistence/WorldStore.h"

#ifndef BRICKVALE_BINARY
// execv does not search PATH, so this bare name is looked up in the working directory.
#define BRICKVALE_BINARY "brickvale"
#endif

// The real game is killed with SIGKILL at random moments while a script
// places blocks across autosaves. After every kill the game must start with
// its files readable, its store whole and every block it charged in the world.
// BRICKVALE_KILLS sets the number of kills (default 3, a brief run).
namespace Brickvale {
namespace {
namespace fs = std::filesystem;
using Testing::IntegrityOf;

// atoi gives 0 for text that is no number, so "abc", "0" and "-2" all fall back to 3.
int Kills() {
    const char* text = std::getenv("BRICKVALE_KILLS");
    const int n = text ? std::atoi(text) : 3;
    return n > 0 ? n : 3;
}

// Walks slowly looking down ahead, clicking every 8 frames and turning now and then.
void WriteScript(const fs::path& file, int frames) {
    nlohmann::json events = nlohmann::json::array();
    events.push_back({{"frame", 5}, {"type", "mouse_move"}, {"x", 640}, {"y", 360}, {"dx", 0}, {"dy", 260}});
    // No key_up follows for W, so the walk goes on for the whole script.
    events.push_back({{"frame", 6}, {"type", "key_down"}, {"key", "W"}});
    // The frames run 10, 18, 26 and so on. 200 and 96 are multiples of 8, so the tests below do
    // hit click frames: the turn first at 202, then every 200 frames, the jump first at 26, then
    // every 96. The extra events use offsets 2, 3 and 6, which keeps the list in frame order
    // before the next click at f + 8.
    for (int f = 10; f < frames; f += 8) {
        events.push_back({{"frame", f}, {"type", "mouse_down"}, {"button", "left"}, {"x", 640}, {"y", 360}});
        events.push_back({{"frame", f + 1}, {"type", "mouse_up"}, {"button", "left"}, {"x", 640}, {"y", 360}});
        if (f % 200 == 2) events.push_back({{"frame", f + 2}, {"type", "mouse_move"}, {"x", 640}, {"y", 360}, {"dx", 90}, {"dy", 0}});
        if (f % 96 == 26) events.push_back({{"frame", f + 3}, {"type", "key_down"}, {"key", "Space"}});
        if (f % 96 == 26) events.push_back({{"frame", f + 6}, {"type", "key_up"}, {"key", "Space"}});
    }
    std::ofstream(file) << events.dump();
}

// Gives the parent the child's process id, or -1 when fork fails. The child never returns from
// here.
pid_t StartGame(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    std::string binary = BRICKVALE_BINARY;
    argv.push_back(binary.data());
    // execv takes pointers to writable text and a closing null, so the copy must stay alive until
    // the call.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and stream flushing
    // inherited from the test process, and 127 shows up in the parent as a normal exit, not as a
    // kill.
    _exit(127);
}

// Cells of each type the store holds beyond what the generator makes there.
std::map<std::uint16_t, int> PlacedCells(const fs::path& storeFile) {
    std::map<std::uint16_t, int> placed;
    // No store is opened for this world, so its chunks show what the generator alone makes.
    auto generated = CreateEarthWorld(LoadWorldContent(DefaultWorldContentFolder()));
    generated->Initialize();
    auto opened = Voxel::WorldStore::Open(storeFile);
    if (!opened.store) return placed;
    sqlite3* db = nullptr;
    // The second, read-only connection serves to list the chunk keys; the voxels themselves are
    // read through WorldStore.
    sqlite3_open_v2(storeFile.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT x, y, z FROM chunks;", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const Voxel::ChunkKey key{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2)};
        Voxel::ChunkVoxels stored;
        bool above = false;
        if (opened.store->Load(key, stored, above) != Voxel::StoreResult::Found) continue;
        const Voxel::VoxelChunk* fresh = generated->GetChunk(key.Centre(), true);
        for (int i = 0; i < Voxel::ChunkVolume; ++i) {
            const auto s = stored.Get(i).Type, g = fresh->Get(i).Type;
            // A generated grass cell stored as stone adds one to stone. A cell that was dug out is
            // stored without content and counts for nothing.
            if (s != g && stored.Get(i).HasContent()) ++placed[s];
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    generated->Shutdown();
    return placed;
}

std::map<int, int> Stock(const UserData& record) {
    std::map<int, int> stock;
    // Entries with the same id are added up, so the result does not depend on how the save splits
    // them.
    for (const ItemData& e : record.ItemDatas) stock[e.Id] += e.Amount;
    return stock;
}

TEST(KillDuringPlay, EveryStartAfterAKillIsConsistent) {
    Testing::TempDir dir;
    {
        // The block ends this game before its save is read and before other processes use the
        // folder.
        Testing::HarnessOptions options;
        options.DataDir = dir.Path();
        Testing::Harness first("World", options);
        SetTutorialPending(false);
    }
    Testing::MarkGuideSeen(dir.Path());
    const std::map<int, int> initial = Stock(Testing::StoredPlayer(dir.Path()));
    const fs::path script = dir.Path() / "build.json";
    WriteScript(script, 200000);

    // The fixed seed repeats the delays from run to run, but the frame a kill hits still depends
    // on the machine's speed.
    std::mt19937 random(20261225u);
    std::uniform_int_distribution<int> lifeMs(1500, 25000);
    const int kills = Kills();
    int inconsistencies = 0, killed = 0, charged = 0;
    for (int round = 0; round < kills; ++round) {
        const pid_t game = StartGame({"--headless", "--scene", "World", "--data-dir", dir.Path().string(), "--script",
                                      script.string(), "--frames", "200000"});
        // A failed fork must stop the test here: kill with -1 would signal every process the user
        // is allowed to signal.
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
        kill(game, SIGKILL);
        int status = 0;
        // Waiting makes sure that the killed process is gone before the next one opens the same
        // files.
        waitpid(game, &status, 0);
        // Stays unchanged when the game had already ended by itself, so the total shows how many
        // kills hit a running game.
        killed += WIFSIGNALED(status);

        // A start in the menu puts back what a cut-off save left behind.
        const fs::path report = dir.Path() / "report.json";
        const pid_t check = StartGame({"--headless", "--scene", "Menu", "--data-dir", dir.Path().string(), "--frames", "3",
                                       "--report", report.string()});
        waitpid(check, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": the game did not start";
        const auto saved = SaveSystem::ReadFile(Testing::PlayerSave(dir.Path()), SaveSystem::Key());
        const auto missions = SaveSystem::ReadFile(SaveSystem::FileIn(dir.Path(), "SaveDataM"), SaveSystem::Key());
        EXPECT_EQ(saved.Status, SaveSystem::ReadStatus::Ok) << saved.Error;
        EXPECT_EQ(missions.Status, SaveSystem::ReadStatus::Ok) << missions.Error;
        fs::path storeFile;
        for (const auto& e : fs::directory_iterator(dir.Path() / "Worlds"))
            if (e.path().extension() == ".db") storeFile = e.path();
        ASSERT_FALSE(storeFile.empty());
        const std::string integrity = IntegrityOf(storeFile);
        EXPECT_EQ(integrity, "ok") << "round " << round;
        const std::map<int, int> now = Stock(saved.Json.get<UserData>());
        const std::map<std::uint16_t, int> placed = PlacedCells(storeFile);
        const auto items = ItemFactory::Load(ItemFactory::DefaultFile());
        bool consistent = integrity == "ok";
        // Needed just for its type registry, so it is not initialized.
        auto generated = CreateEarthWorld(LoadWorldContent(DefaultWorldContentFolder()));
        for (const auto& [id, amount] : initial) {
            // Measured from the start of the test, not of the round: 64 at first and 50 now means
            // 14 taken, and the world must hold at least 14. at() throws if a starting id has no
            // entry in the save, so used-up items must stay listed.
            const int taken = amount - now.at(id);
            if (taken <= 0) continue;
            // The amounts are running totals, so adding them in more than the last round would
            // count blocks twice.
            if (round == kills - 1) charged += taken;
            std::string name;
            for (const Item& item : items.ItemDatas)
                if (item.ID == id) name = item.Name;
            const Voxel::VoxelType* type = generated->Types().Find(name);
            const int inWorld = type && placed.count(type->Index) ? placed.at(type->Index) : 0;
            // The check goes one way: 12 cells in the world for 10 charged passes, 8 for 10 does
            // not.
            if (inWorld < taken) {
                consistent = false;
                ADD_FAILURE() << "round " << round << ": " << taken << " " << name << " charged, " << inWorld << " in the world";
            }
        }
        inconsistencies += !consistent;
    }
    std::cout << "kills tried: " << kills << ", killed while running: " << killed
              << ", inconsistent starts: " << inconsistencies << ", blocks charged at the end: " << charged << "\n";
    EXPECT_EQ(inconsistencies, 0);
}

}  // namespace
}  // namespace Brickvale
