/*
 * Checks that a save given to the writer thread is a snapshot, unaffected by edits made after it
 * was taken. Both tests edit the world, take SnapshotModified, submit it as a job, collect the
 * outcomes and pass their chunks to MarkSaved. That last step must not clear the mark of a chunk
 * that was edited again in the meantime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TempDir.h"
#include "tests/voxel/VoxelTestWorlds.h"
#include "voxel/persistence/StoreWriter.h"

// Saves written on the writer thread while the main thread keeps editing.
namespace Voxel {
namespace {
namespace fs = std::filesystem;

TEST(StoreWriterThreads, ASaveHoldsTheWorldAsItWasWhenAskedWhileEditsGoOn) {
    Brickvale::Testing::TempDir dir;
    WorldOptions o;
    o.viewDistance = 2;
    o.workerThreads = 2;
    auto world = MakeSampleWorld("Main", o);
    world->OpenStore(dir.Path().string());
    world->Initialize();
    const VoxelType* stone = world->Types().Find("Stone");
    const VoxelType* glass = world->Types().Find("Glass");
    std::vector<glm::dvec3> cells;
    for (int i = 0; i < 30; ++i) {
        // Thirty different chunks, six by five. Centre is a corner shared by cells, so 0.5 is
        // added to land inside local cell (8,8,8).
        const glm::dvec3 c = ChunkKey{i % 6, 2, i / 6}.Centre() + glm::dvec3(0.5);
        // Asks for the chunk now, so the edits do not depend on streaming.
        world->GetChunk(c, true);
        cells.push_back(c);
    }
    StoreWriter writer;
    std::vector<SaveOutcome> outcomes;
    for (int round = 0; round < 6; ++round) {
        // Stone and glass alternate, so every round really changes every cell.
        for (const glm::dvec3& c : cells) world->VoxelPlace(c, round % 2 ? glass : stone, false, White, 1, 0, false);
        SaveJob job;
        job.store = world->SharedStore();
        job.chunks = world->SnapshotModified();
        job.records.push_back({"Round", round, {static_cast<unsigned char>(round)}});
        writer.Submit(std::move(job));
        // The edits of the next round land while this one is being written.
        for (auto& o2 : writer.TakeFinished()) outcomes.push_back(std::move(o2));
        world->Update(glm::dvec3(0.0));
    }
    // Collects what TakeFinished has not yet returned, so the two together give one outcome for
    // each of the six jobs.
    for (auto& o2 : writer.Finish()) outcomes.push_back(std::move(o2));
    ASSERT_EQ(outcomes.size(), 6u);
    for (const SaveOutcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.worldSaved) << outcome.error;
        world->MarkSaved(outcome.chunks);
    }
    // The last round (5, odd) placed glass.
    auto reopened = WorldStore::Open(WorldStore::FileFor(dir.Path(), "Main"));
    ASSERT_NE(reopened.store, nullptr);
    for (const glm::dvec3& c : cells) {
        ChunkVoxels v;
        bool above = false;
        ASSERT_EQ(reopened.store->Load(ChunkKey::OfCell(glm::ivec3(std::floor(c.x), std::floor(c.y), std::floor(c.z))), v, above), StoreResult::Found);
        EXPECT_EQ(v.Get(VoxelIndex(8, 8, 8)).Type, glass->Index);
    }
    const auto records = reopened.store->ReadRecords();
    // Each round saved under the same name, so the last one has replaced the others.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].generation, 5);
}

TEST(StoreWriterThreads, AnEditAfterTheSnapshotKeepsTheChunkModified) {
    Brickvale::Testing::TempDir dir;
    WorldOptions o;
    o.viewDistance = 1;
    o.workerThreads = 1;
    auto world = MakeSampleWorld("Main", o);
    world->OpenStore(dir.Path().string());
    world->Initialize();
    const glm::dvec3 cell = ChunkKey{0, 3, 0}.Centre() + glm::dvec3(0.5);
    world->GetChunk(cell, true);
    world->VoxelPlace(cell, world->Types().Find("Stone"), false, White, 1, 0, false);
    StoreWriter writer;
    SaveJob job;
    job.store = world->SharedStore();
    job.chunks = world->SnapshotModified();
    writer.Submit(std::move(job));
    // The neighbouring cell (9,8,8) is in the same chunk, but this edit comes after the snapshot
    // and is no part of the job.
    world->VoxelPlace(cell + glm::dvec3(1, 0, 0), world->Types().Find("Glass"), false, White, 1, 0, false);
    for (const SaveOutcome& outcome : writer.Finish()) world->MarkSaved(outcome.chunks);
    EXPECT_TRUE(world->GetChunk(cell)->IsModified()) << "the later edit is not in the store yet";
}

}  // namespace
}  // namespace Voxel
