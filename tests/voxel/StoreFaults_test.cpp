#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>

#include "tests/support/SmallDisk.h"
#include "tests/support/StoreIntegrity.h"
#include "tests/support/TempDir.h"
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
