#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "voxel/persistence/WorldStore.h"

// A store with a rollback journal (SQLite without WAL, as in the browser):
// while the writer thread commits, reads on the main thread meet its lock.
namespace Voxel {
namespace {

ChunkVoxels Filled(std::uint16_t type) {
    ChunkVoxels v;
    auto cells = v.Cells();
    for (int i = 0; i < ChunkVolume; ++i)
        cells[static_cast<std::size_t>(i)] = VoxelCell{type, 15, 0, static_cast<Color32>(i * 2654435761u)};
    return v;
}

// The main thread never waits for the save's lock: a read that meets it is
// asked again, as streaming does, and is neither a damaged chunk nor an error
// in the log. Saving goes on until such a read has happened (or long enough).
TEST(StoreJournalThreads, AReadThatMeetsTheGamesOwnSaveIsAskedAgainWithoutAnError) {
    Brickvale::Testing::TempDir dir;
    auto opened = WorldStore::Open(WorldStore::FileFor(dir.Path(), "Main"), StoreJournal::Rollback);
    ASSERT_NE(opened.store, nullptr) << opened.problem;
    WorldStore& store = *opened.store;
    std::vector<ChunkVoxels> voxels;
    for (int i = 0; i < 24; ++i) voxels.push_back(Filled(static_cast<std::uint16_t>(1 + i % 5)));
    std::vector<StoredChunk> chunks;
    for (int i = 0; i < 24; ++i) chunks.push_back({{i, 0, 0}, &voxels[static_cast<std::size_t>(i)], false});
    ASSERT_TRUE(store.Save(chunks));

    Brickvale::Testing::LogCapture log;
    std::atomic<bool> metTheLock{false};
    std::atomic<bool> savesDone{false};
    std::atomic<int> savesFailed{0};
    std::thread writer([&] {
        for (int round = 0; round < 3000 && !metTheLock.load(); ++round)
            if (!store.Save(chunks)) ++savesFailed;
        savesDone = true;
    });
    int found = 0;
    int otherwise = 0;
    while (!metTheLock.load() && !savesDone.load()) {
        ChunkVoxels v;
        bool above = false;
        const StoreResult read = store.Load({found % 24, 0, 0}, v, above);
        if (read == StoreResult::Found) {
            ++found;
        } else if (read == StoreResult::Unavailable) {
            metTheLock = true;
        } else {
            ++otherwise;
            break;
        }
    }
    metTheLock = true;
    writer.join();

    EXPECT_EQ(otherwise, 0) << "a read found a chunk missing or damaged while a save went on";
    EXPECT_EQ(savesFailed.load(), 0);
    EXPECT_EQ(log.Count("cannot be read now"), 0u);
    ChunkVoxels v;
    bool above = false;
    EXPECT_EQ(store.Load({3, 0, 0}, v, above), StoreResult::Found) << "the read asked again finds the chunk";
}

}  // namespace
}  // namespace Voxel
