/*
 * Checks trees whose parts fall into a chunk other than the one that asks for them, along with the
 * position-based random source and the height queries. BorderTreeGenerator requests its tree while
 * painting chunk (0, 0, 0); parts for a chunk that does not exist yet wait in the world and land
 * when that chunk is made. The tests vary the order in which the two chunks appear, make the
 * tree's chunk repeatedly, and compare folded waiting parts with the unfolded list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/voxel/VoxelTestWorlds.h"
#include "voxel/world/PendingVoxel.h"

namespace Voxel {
namespace {

// Flat ground at y = 0 and one tree on the last column of chunk (0, 0, 0),
// so its crown reaches into chunk (1, 0, 0).
class BorderTreeGenerator : public TerrainGenerator {
public:
    HeightAndMoisture GetHeightAndMoisture(double, double) override { return {0.0f, 0.5f}; }
    // Only layer 0 gets ground: the first ColumnsPerChunk indices are the bottom slice, y = 0. The
    // tree is requested each time chunk (0, 0, 0) is painted, so remaking that chunk repeats the
    // request.
    bool PaintChunk(VoxelChunk& chunk) override {
        if (chunk.Key().Y != 0) return false;
        const VoxelType* grass = env().Types().Find("Grass");
        for (int i = 0; i < ColumnsPerChunk; ++i) chunk.Set(i, grass->Index, OpacitySolid);
        if (chunk.Key() == ChunkKey{0, 0, 0}) env().RequestTreeCreation({15.5, 0.5, 8.5}, &world().trees.front());
        return true;
    }
};

// Content and generator go in before Initialize, because the type registry refuses new names once
// the world runs.
std::unique_ptr<VoxelWorld> TreeWorld(int viewDistance = 8) {
    WorldDefinition def;
    def.Name = "Trees";
    WorldOptions o;
    o.workerThreads = 1;
    o.viewDistance = viewDistance;
    auto world = std::make_unique<VoxelWorld>(def, o);
    AddSampleContent(*world);
    world->SetGenerator(std::make_shared<BorderTreeGenerator>());
    world->Initialize();
    return world;
}

TEST(VoxelTrees, PartsAcrossTheBorderLandWhicheverChunkComesFirst) {
    for (bool treeChunkFirst : {true, false}) {
        auto world = TreeWorld();
        // x 8.5 is in chunk 0 and x 24.5 in chunk 1. With the tree's chunk first, the crown has to
        // wait for its neighbour; the other way round, it lands in a chunk that already exists.
        const glm::dvec3 own{8.5, 0.5, 8.5}, neighbour{24.5, 0.5, 8.5};
        world->GetChunk(treeChunkFirst ? own : neighbour, true);
        world->GetChunk(treeChunkFirst ? neighbour : own, true);
        const VoxelTypeId wood = world->Types().Find("Wood")->Index;
        const VoxelTypeId leaves = world->Types().Find("Leaves")->Index;
        EXPECT_EQ(world->GetCell({15, 1, 8}).Type, wood) << treeChunkFirst;
        EXPECT_EQ(world->GetCell({15, 4, 8}).Type, wood);
        EXPECT_EQ(world->GetCell({16, 4, 8}).Type, leaves) << "crown in the neighbour chunk";
        EXPECT_EQ(world->GetCell({17, 4, 8}).Type, leaves);
        EXPECT_EQ(world->GetCell({14, 4, 8}).Type, leaves);
        EXPECT_EQ(world->GetCell({16, 0, 8}).Type, world->Types().Find("Grass")->Index) << "ground is not overwritten";
    }
}

TEST(VoxelTreesThreads, ATreeChunkMadeAgainDoesNotQueueItsCrownTwice) {
    // Streamed from two chunks west, the tree's chunk is made but the one
    // its crown reaches into lies beyond the generated ring: the crown waits.
    auto world = TreeWorld(1);
    // The near anchor is in chunk x -2. The tree's chunk 0 is two away and the crown's chunk 1
    // three away, while the view distance is 1.
    const glm::dvec3 near{-24.0, 0.5, 8.0}, away{-200.0, 0.5, 8.0};
    const glm::dvec3 crownChunk{24.5, 0.5, 8.5};
    std::size_t waiting = 0;
    for (int visit = 0; visit < 3; ++visit) {
        Testing::StreamUntilIdle(*world, near);
        ASSERT_NE(world->GetChunk(glm::dvec3{8.5, 0.5, 8.5}), nullptr) << visit;
        ASSERT_EQ(world->GetChunk(crownChunk), nullptr) << visit;
        // The first visit sets the count that later visits must match. Parts queued again on a
        // remake would raise it on the second visit.
        if (visit == 0) waiting = world->PendingPartCount();
        EXPECT_GT(waiting, 0u);
        EXPECT_EQ(world->PendingPartCount(), waiting) << "visit " << visit;
        Testing::StreamUntilIdle(*world, away);
        ASSERT_EQ(world->GetChunk(glm::dvec3{8.5, 0.5, 8.5}), nullptr) << "the tree's chunk was let go";
    }
    // The crown still lands once its chunk is made.
    world->GetChunk(crownChunk, true);
    EXPECT_EQ(world->GetCell({16, 4, 8}).Type, world->Types().Find("Leaves")->Index);
    // Zero here also shows that no part was waiting for some other chunk.
    EXPECT_EQ(world->PendingPartCount(), 0u);
}

// Folding a cell's waiting parts must leave what landing all of them in
// order leaves, on an empty cell and on a filled one.
TEST(VoxelTrees, FoldedPartsLandAsAllOfThemInOrder) {
    const VoxelCell empty{}, stone{3, OpacitySolid}, leaf{5, 1}, log{7, OpacitySolid};
    // All parts share index 0, so they aim at one cell. The kinds pair filled and empty cells with
    // overwriting and only-if-empty placement.
    const std::vector<PendingVoxel> kinds{{0, leaf, true}, {0, log, false}, {0, empty, false}, {0, empty, true}};
    auto land = [](VoxelCell target, const std::vector<PendingVoxel>& parts) {
        for (const PendingVoxel& p : parts)
            if (!p.onlyIfEmpty || !target.HasContent()) target = p.cell;
        return target;
    };
    // Tries all 4 + 16 + 64 sequences of one to three parts.
    for (std::size_t n = 1; n <= 3; ++n) {
        std::size_t combos = 1;
        for (std::size_t i = 0; i < n; ++i) combos *= kinds.size();
        for (std::size_t c = 0; c < combos; ++c) {
            std::vector<PendingVoxel> parts;
            // Reads c as base-4 digits, lowest first. For n = 2 and c = 2 the parts are the
            // overwriting empty cell, then the leaf that needs an empty cell. On stone the first
            // clears and the second lands, so the folded part must be a leaf that overwrites.
            for (std::size_t i = 0, rest = c; i < n; ++i, rest /= kinds.size()) parts.push_back(kinds[rest % kinds.size()]);
            std::vector<PendingVoxel> folded = parts;
            FoldRepeatedParts(folded);
            ASSERT_EQ(folded.size(), 1u);
            for (const VoxelCell& target : {empty, stone})
                EXPECT_EQ(land(target, folded), land(target, parts)) << "parts " << n << " combination " << c;
        }
    }
}

TEST(VoxelTrees, WorldRandomDependsOnlyOnPosition) {
    WorldRandom a(42), b(42), c(43);
    EXPECT_EQ(a.Value({10.2, 3.0, -7.9}), b.Value({10.9, 3.5, -7.1})) << "same cell";
    EXPECT_NE(a.Value({10.2, 3.0, -7.9}), c.Value({10.2, 3.0, -7.9}));
    // Begin restarts the sequence from the position, so b repeats both numbers whatever was drawn
    // before.
    const float first = a.Begin({1, 2, 3});
    const float next = a.Next();
    EXPECT_EQ(b.Begin({1, 2, 3}), first);
    EXPECT_EQ(b.Next(), next);
    for (int i = 0; i < 1000; ++i) {
        const float v = a.Value({i, -i, i * 3});
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

TEST(VoxelTrees, TerrainAndTopmostHeights) {
    auto world = TreeWorld();
    world->GetChunk({15.5, 0.5, 8.5}, true);
    EXPECT_FLOAT_EQ(world->GetTerrainHeight({15.5, 9.0, 8.5}), 1.0f) << "ground level 0, surface at 1";
    // The highest crown cell is at y = 6 and its upper face at 7, just as ground in cell 0 has its
    // surface at 1.
    EXPECT_FLOAT_EQ(world->GetTopMostHeight({15.5, 1.0, 8.5}), 7.0f) << "the top of the crown above";
    EXPECT_FLOAT_EQ(world->GetTopMostHeight({3.5, 1.0, 3.5}), 1.0f) << "nothing above: the position itself";
    const HeightMapInfo info = world->GetHeightMapInfo(3.5, 3.5);
    EXPECT_EQ(info.groundLevel, 0);
    EXPECT_FLOAT_EQ(info.moisture, 0.5f);
    EXPECT_EQ(info.biome, world->Definition().DefaultBiome());
}

}  // namespace
}  // namespace Voxel
