#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StoreIntegrity.h"
#include "tests/support/TempDir.h"
#include "tests/voxel/VoxelTestWorlds.h"
#include "voxel/persistence/WorldStore.h"

// A store that is whole but cannot be used now (in use, disk full, read
// only) is left alone, refuses saves without harm and saves once it can.
namespace Voxel {
namespace {
namespace fs = std::filesystem;
using Brickvale::Testing::IntegrityOf;

ChunkVoxels Filled(std::uint16_t type, std::uint32_t seed) {
    ChunkVoxels v;
    auto cells = v.Cells();
    for (int i = 0; i < ChunkVolume; ++i)
        cells[static_cast<std::size_t>(i)] = VoxelCell{type, 15, 0, static_cast<Color32>((i + seed) * 2654435761u)};
    return v;
}

bool SaveChunks(WorldStore& store, int first, int count, std::uint16_t type) {
    std::vector<ChunkVoxels> voxels;
    for (int i = 0; i < count; ++i) voxels.push_back(Filled(type, static_cast<std::uint32_t>(first + i)));
    std::vector<StoredChunk> chunks;
    for (int i = 0; i < count; ++i) chunks.push_back({{first + i, 0, 0}, &voxels[static_cast<std::size_t>(i)], false});
    const StoredRecord record{"SaveData", type, {1, 2, 3}};
    return store.Save(chunks, std::span(&record, 1));
}

std::uint16_t TypeAt(WorldStore& store, int x) {
    ChunkVoxels v;
    bool above = false;
    return store.Load({x, 0, 0}, v, above) == StoreResult::Found ? v.Get(0).Type : 0;
}

bool NothingMovedAside(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return false;
    return true;
}

TEST(StoreFaults, ALockHeldByAnotherProgramFailsTheSaveUntilItIsReleased) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = WorldStore::FileFor(dir.Path(), "Main");
    auto opened = WorldStore::Open(file);
    ASSERT_NE(opened.store, nullptr);
    ASSERT_TRUE(SaveChunks(*opened.store, 0, 3, 7));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(SaveChunks(*opened.store, 0, 3, 8));
    EXPECT_NE(opened.store->LastSaveError().find("locked"), std::string::npos) << opened.store->LastSaveError();
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(TypeAt(*opened.store, 1), 7) << "the failed save changed nothing";
    ASSERT_TRUE(SaveChunks(*opened.store, 0, 3, 8)) << "saving again works once the lock is gone";
    EXPECT_EQ(TypeAt(*opened.store, 1), 8);
    EXPECT_TRUE(opened.store->LastSaveError().empty());
    ASSERT_EQ(opened.store->ReadRecords().size(), 1u);
    EXPECT_EQ(opened.store->ReadRecords()[0].generation, 8);
}

TEST(StoreFaults, OpeningAStoreLockedByAnotherProgramDoesNotWait) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = WorldStore::FileFor(dir.Path(), "Main");
    ASSERT_TRUE(SaveChunks(*WorldStore::Open(file).store, 0, 2, 5));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    auto opened = WorldStore::Open(file);
    EXPECT_TRUE(opened.unavailable);
    EXPECT_NE(opened.problem.find("in use by another program"), std::string::npos) << opened.problem;
    EXPECT_TRUE(WorldStore::ReadRecordsOf(file).empty()) << "nothing can be read while it is held";
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(NothingMovedAside(dir.Path()));
    auto again = WorldStore::Open(file);
    ASSERT_NE(again.store, nullptr);
    EXPECT_EQ(TypeAt(*again.store, 1), 5);
}

// Another program with the store open. While the game has no connection to
// it, it can turn it to a rollback journal and hold locks that stop readers.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& file) { sqlite3_open(file.string().c_str(), &_db); }
    ~OtherProgram() { sqlite3_close(_db); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    bool Run(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* _db = nullptr;
};

// The game could only open the store for reading (the other program was
// writing it); then the other program locks it. A read on the thread that
// opened the store (the main thread) fails at once instead of stalling the
// frame, a worker's read reports the store unavailable rather than the chunk
// damaged, and reads work again once the lock is gone. Unlike a moment's
// wait for the game's own save, this is logged as an error.
TEST(StoreFaults, AReadOnTheOpeningThreadDoesNotWaitForAnotherProgramsLock) {
    Brickvale::Testing::LogCapture log;
    Brickvale::Testing::TempDir dir;
    const fs::path file = WorldStore::FileFor(dir.Path(), "Main");
    ASSERT_TRUE(SaveChunks(*WorldStore::Open(file).store, 0, 3, 7));
    OtherProgram other(file);
    ASSERT_TRUE(other.Run("PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE;"));
    auto opened = WorldStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.problem;
    EXPECT_TRUE(opened.unavailable);
    ASSERT_TRUE(other.Run("ROLLBACK; BEGIN EXCLUSIVE;"));

    ChunkVoxels v;
    bool above = false;
    StoreResult onWorker = StoreResult::Found;
    std::thread([&] { onWorker = opened.store->Load({1, 0, 0}, v, above); }).join();
    EXPECT_EQ(onWorker, StoreResult::Unavailable);

    // The lock goes once the read is back, or after a while: a read that
    // waited for it would find the chunk.
    std::mutex m;
    std::condition_variable readBack;
    bool done = false;
    std::thread release([&] {
        std::unique_lock lock(m);
        readBack.wait_for(lock, std::chrono::milliseconds(1500), [&] { return done; });
        other.Run("ROLLBACK;");
    });
    const StoreResult onOpener = opened.store->Load({1, 0, 0}, v, above);
    {
        std::lock_guard lock(m);
        done = true;
    }
    readBack.notify_one();
    release.join();
    EXPECT_EQ(onOpener, StoreResult::Unavailable) << "the read waited for the lock";
    EXPECT_EQ(log.Count("cannot be read now: database is locked"), 1u) << "said once while the lock lasts";
    EXPECT_EQ(TypeAt(*opened.store, 1), 7) << "reads work again once the lock is gone";
}

// A saved chunk the store cannot read now is not replaced by generated
// ground, on the main thread or by streaming; it comes back with its edits
// once the store reads again.
TEST(StoreFaults, AChunkTheStoreCannotReadNowIsNotGeneratedInItsPlace) {
    Brickvale::Testing::TempDir dir;
    const glm::dvec3 p{2.5, 45.5, 2.5};  // air in the generated landscape
    WorldOptions options;
    options.viewDistance = 1;
    options.workerThreads = 1;
    {
        auto world = MakeSampleWorld("Main", options);
        world->OpenStore(dir.Path().string());
        world->Initialize();
        ASSERT_TRUE(world->VoxelPlace(p, world->Types().Find("Glass")));
        ASSERT_TRUE(world->SaveGame());
    }
    OtherProgram other(WorldStore::FileFor(dir.Path(), "Main"));
    ASSERT_TRUE(other.Run("PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE;"));
    auto world = MakeSampleWorld("Main", options);
    world->OpenStore(dir.Path().string());
    ASSERT_NE(world->Store(), nullptr) << world->StoreProblem();
    ASSERT_TRUE(other.Run("ROLLBACK; BEGIN EXCLUSIVE;"));
    world->Initialize();

    EXPECT_EQ(world->GetChunk(p, true), nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        world->Update(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(world->GetChunk(ChunkKey::OfPosition(p)), nullptr) << "streaming made it up meanwhile";

    ASSERT_TRUE(other.Run("ROLLBACK;"));
    Testing::StreamUntilIdle(*world, p);
    ASSERT_NE(world->GetChunk(ChunkKey::OfPosition(p)), nullptr);
    EXPECT_EQ(world->GetVoxel(p).Type, world->Types().Find("Glass")->Index);
}

TEST(StoreFaults, AFullDiskKeepsTheStoreAndSavesOnceThereIsRoom) {
    Brickvale::Testing::TempDir dir;
    Brickvale::Testing::SmallDisk disk(dir.Path() / "disk", 1u << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path file = WorldStore::FileFor(dir.Path() / "disk", "Main");
    {
        auto opened = WorldStore::Open(file);
        ASSERT_NE(opened.store, nullptr);
        ASSERT_TRUE(SaveChunks(*opened.store, 0, 4, 3));
    }
    disk.Fill();
    {
        // Opening on a full disk: the store is whole, so it stays where it is.
        auto opened = WorldStore::Open(file);
        EXPECT_TRUE(opened.movedAsideTo.empty()) << opened.problem;
        EXPECT_TRUE(NothingMovedAside(dir.Path() / "disk"));
        if (opened.store) {
            EXPECT_FALSE(SaveChunks(*opened.store, 0, 60, 4)) << "sixty new chunks do not fit";
            EXPECT_EQ(TypeAt(*opened.store, 2), 3);
        } else {
            EXPECT_TRUE(opened.unavailable);
        }
    }
    disk.FreeFiller();
    EXPECT_EQ(IntegrityOf(file), "ok");
    auto opened = WorldStore::Open(file);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_TRUE(opened.problem.empty()) << opened.problem;
    EXPECT_EQ(TypeAt(*opened.store, 2), 3) << "what was saved before the disk filled is all there";
    ASSERT_TRUE(SaveChunks(*opened.store, 0, 60, 4));
    EXPECT_EQ(TypeAt(*opened.store, 59), 4);
}

TEST(StoreFaults, AReadOnlyStoreIsLeftAloneAndSavedOnceWritable) {
    Brickvale::Testing::TempDir dir;
    Brickvale::Testing::SmallDisk disk(dir.Path() / "disk", 4u << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path file = WorldStore::FileFor(dir.Path() / "disk", "Main");
    ASSERT_TRUE(SaveChunks(*WorldStore::Open(file).store, 0, 4, 6));
    ASSERT_TRUE(disk.SetReadOnly(true));
    {
        auto opened = WorldStore::Open(file);
        EXPECT_TRUE(opened.unavailable);
        EXPECT_TRUE(opened.movedAsideTo.empty());
        EXPECT_NE(opened.problem.find("cannot be saved"), std::string::npos) << opened.problem;
        // SQLite reads a WAL store on read-only media only where its index file can be made.
        if (opened.store) {
            EXPECT_EQ(TypeAt(*opened.store, 3), 6);
            EXPECT_FALSE(SaveChunks(*opened.store, 0, 4, 9));
        }
    }
    ASSERT_TRUE(disk.SetReadOnly(false));
    EXPECT_TRUE(NothingMovedAside(dir.Path() / "disk"));
    auto opened = WorldStore::Open(file);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(TypeAt(*opened.store, 3), 6);
    EXPECT_TRUE(SaveChunks(*opened.store, 0, 4, 9));
    EXPECT_EQ(TypeAt(*opened.store, 3), 9);
}

}  // namespace
}  // namespace Voxel
