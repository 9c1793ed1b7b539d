/*
 * Streams sample worlds around an anchor and checks which chunks are drawn, kept or let go, and
 * that edits survive the traffic. Each Update call is one step, and worker threads run beside it,
 * so the tests step with StreamUntilIdle until nothing is pending and then look at the settled
 * state. That helper gives up after its frame limit, so a stalled world shows as a failed check
 * and not as a hang. Exact finishing order depends on the threads and is not relied on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TempDir.h"
#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

// A radius of 3 covers 29 chunk columns, those with x * x + z * z <= 9.
// MovingKeepsChunksInViewWhateverTheDirection repeats the 3 and the 9 as literals, so change them
// together.
WorldOptions SmallRadius() {
    WorldOptions o;
    o.viewDistance = 3;
    o.workerThreads = 3;
    return o;
}

// Leaves Y out because the view is a disc in X and Z repeated on each layer. The square is enough
// for comparing.
int HorizontalDistanceSq(const ChunkKey& a, const ChunkKey& b) {
    return (a.X - b.X) * (a.X - b.X) + (a.Z - b.Z) * (a.Z - b.Z);
}

TEST(StreamingThreads, EveryChunkInViewIsRenderedNearestFirst) {
    auto world = MakeSampleWorld("Stream", SmallRadius());
    world->Initialize();
    std::vector<ChunkKey> order;
    // Added before the first Update, or the events of the earliest chunks would be missing from
    // the count and from the front of the order.
    world->OnChunkRendered.AddListener([&](VoxelChunk& c) { order.push_back(c.Key()); });
    const glm::dvec3 anchor{8.0, 30.0, 8.0};
    const ChunkKey centre = ChunkKey::OfPosition(anchor);
    Testing::StreamUntilIdle(*world, anchor);

    const int r = world->ViewDistance();
    // The view reaches one chunk past the height range at both ends. The anchor's y of 30 lies in
    // chunk layer 1, so with a radius of 3 the loop covers at most layers -2 to 4.
    const int minY = ChunkCoord(world->Definition().minHeight) - 1;
    const int maxY = ChunkCoord(world->Definition().maxHeight) + 1;
    int expected = 0;
    for (int y = std::max(minY, centre.Y - r); y <= std::min(maxY, centre.Y + r); ++y)
        for (int z = -r; z <= r; ++z)
            for (int x = -r; x <= r; ++x) {
                if (x * x + z * z > r * r) continue;
                ++expected;
                const ChunkKey k = centre.Offset(x, y - centre.Y, z);
                const VoxelChunk* c = world->GetChunk(k);
                ASSERT_NE(c, nullptr) << k.X << "," << k.Y << "," << k.Z;
                EXPECT_EQ(c->State(), ChunkState::Rendered) << k.X << "," << k.Y << "," << k.Z;
            }
    EXPECT_EQ(static_cast<int>(order.size()), expected) << "one chunk-rendered event per chunk";

    // Rings: the first chunks drawn are nearer than the last ones.
    const std::size_t tenth = std::max<std::size_t>(1, order.size() / 10);
    double early = 0, late = 0;
    for (std::size_t i = 0; i < tenth; ++i) {
        early += HorizontalDistanceSq(order[i], centre);
        late += HorizontalDistanceSq(order[order.size() - 1 - i], centre);
    }
    // Only the sums of the first and last tenth are compared, since several workers may finish
    // chunks of similar distance in a varying order.
    EXPECT_LT(early, late);
    EXPECT_EQ(order.front().X, centre.X);
    EXPECT_EQ(order.front().Z, centre.Z);

    // The 4096 cells of a full chunk take 32 KiB at eight bytes each, so the limit holds only if
    // the average chunk adds little to that.
    EXPECT_LT(world->ChunkMemoryBytes() / world->LoadedChunkCount(), 40u * 1024u) << "average bytes per loaded chunk";
}

// The report reads the world's figures many times a second while it streams;
// a read that counted as an edit threw every mesh in flight away.
TEST(StreamingThreads, ReadingTheWorldsFiguresChangesNoChunk) {
    auto world = MakeSampleWorld("Figures", SmallRadius());
    world->Initialize();
    const glm::dvec3 anchor{8.0, 30.0, 8.0};
    Testing::StreamUntilIdle(*world, anchor);
    std::vector<std::pair<ChunkKey, std::uint32_t>> revisions;
    world->ForEachChunk([&](const VoxelChunk& c) { revisions.emplace_back(c.Key(), c.Revision()); });
    ASSERT_FALSE(revisions.empty());

    EXPECT_GT(world->ChunkMemoryBytes(), 0u);
    EXPECT_GT(world->RenderedChunkCount(), 0u);
    // No Update runs between taking the revisions and this loop, so every recorded chunk is still
    // loaded and a changed number points at the reads above.
    for (const auto& [key, revision] : revisions) EXPECT_EQ(world->GetChunk(key)->Revision(), revision);
    world->Update(anchor);
    EXPECT_TRUE(world->StreamingIdle()) << "nothing to mesh again";
}

TEST(StreamingThreads, FarChunksUnloadButEditsStayUntilSaved) {
    Brickvale::Testing::TempDir dir;
    auto world = MakeSampleWorld("Unload", SmallRadius());
    ASSERT_TRUE(world->OpenStore(dir.Path().string()));
    world->Initialize();
    const glm::dvec3 home{8.0, 30.0, 8.0};
    Testing::StreamUntilIdle(*world, home);
    const glm::dvec3 edited{3.5, 40.5, 3.5};
    // Lies in chunk (-2, 1, -2), at squared distance 8 from home, so it is in view at first and
    // serves as the unedited counterpart.
    const glm::dvec3 untouched{-20.5, 30.5, -20.5};
    ASSERT_NE(world->GetChunk(untouched), nullptr);
    world->VoxelPlace(edited, world->Types().Find("Glass"));

    const glm::dvec3 away{800.0, 30.0, 8.0};
    Testing::StreamUntilIdle(*world, away);
    EXPECT_EQ(world->GetChunk(untouched), nullptr);
    ASSERT_NE(world->GetChunk(edited), nullptr) << "a modified chunk waits for the store";
    EXPECT_TRUE(world->GetChunk(ChunkKey::OfPosition(away))->State() == ChunkState::Rendered);

    ASSERT_TRUE(world->SaveGame());
    // The edited chunk was already about 50 chunks out of view. Moving two chunks further makes
    // streaming run again, now with the edit saved.
    Testing::StreamUntilIdle(*world, away + glm::dvec3(32.0, 0.0, 0.0));
    EXPECT_EQ(world->GetChunk(edited), nullptr) << "saved, so it may go";

    // Coming back loads the edit from the store.
    Testing::StreamUntilIdle(*world, home);
    EXPECT_EQ(world->GetVoxel(edited).Type, world->Types().Find("Glass")->Index);
}

TEST(StreamingThreads, ALongJourneyKeepsTheColumnRecordsOfTheNeighbourhoodOnly) {
    auto world = MakeSampleWorld("Journey", SmallRadius());
    world->Initialize();
    glm::dvec3 p{8.0, 30.0, 8.0};
    Testing::StreamUntilIdle(*world, p);
    const std::size_t atHome = world->CachedColumnCount();
    ASSERT_GT(atHome, 0u);
    // Far enough that the columns passed would outnumber the kept square's
    // many times over.
    for (int step = 0; step < 60; ++step) {
        p.x += 16.0;
        Testing::StreamUntilIdle(*world, p);
    }
    const int keptRadius = (world->ViewDistance() + 4) * 16;
    // With a view distance of 3 the kept radius is 112 blocks and the side 225, so the limit is
    // 50625 records plus a quarter, 63281. The journey itself covers 960 blocks.
    const auto side = static_cast<std::size_t>(2 * keptRadius + 1);
    EXPECT_LE(world->CachedColumnCount(), side * side + side * side / 4);
    // Still answers for what is round the player.
    EXPECT_NE(world->GetChunk(p), nullptr);
}

TEST(StreamingThreads, MovingKeepsChunksInViewWhateverTheDirection) {
    auto world = MakeSampleWorld("Turn", SmallRadius());
    world->Initialize();
    glm::dvec3 p{8.0, 30.0, 8.0};
    // Six steps of one chunk take x from 8 to 104, chunk 0 to chunk 6, leaving work for chunks
    // that have meanwhile dropped out of view.
    for (int step = 0; step < 6; ++step) {
        p.x += 16.0;
        for (int f = 0; f < 3; ++f) world->Update(p);  // a few frames only: still streaming
    }
    Testing::StreamUntilIdle(*world, p);
    const ChunkKey c = ChunkKey::OfPosition(p);
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 3; ++dx) {
            if (dx * dx + dz * dz > 9) continue;
            const VoxelChunk* chunk = world->GetChunk(c.Offset(dx, 0, dz));
            ASSERT_NE(chunk, nullptr);
            EXPECT_EQ(chunk->State(), ChunkState::Rendered);
        }
}

TEST(StreamingThreads, EditsWhileStreamingAreNotLost) {
    auto world = MakeSampleWorld("EditStream", SmallRadius());
    world->Initialize();
    const glm::dvec3 anchor{8.0, 30.0, 8.0};
    const VoxelType* glass = world->Types().Find("Glass");
    for (int f = 0; f < 200; ++f) {
        world->Update(anchor);
        // Integer division gives one edit every tenth frame, at x 0.5 to 19.5. The row crosses
        // from chunk 0 into chunk 1, and the early edits can meet chunks that streaming has not
        // finished.
        if (f % 10 == 0) world->VoxelPlace({0.5 + f / 10, 50.5, 0.5}, glass, false, White, 1, 0, f % 20 == 0);
    }
    Testing::StreamUntilIdle(*world, anchor);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(world->GetVoxel(glm::dvec3{0.5 + i, 50.5, 0.5}).Type, glass->Index) << i;
    EXPECT_EQ(world->GetChunk(glm::dvec3{0.5, 50.5, 0.5})->State(), ChunkState::Rendered);
}

}  // namespace
}  // namespace Voxel
