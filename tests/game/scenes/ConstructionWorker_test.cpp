/*
 * Checks which unshown bits the auto-builder moves from BitIndexRemaining to BitWaiting when a
 * cell is queued, and when it must move none. Each test places a building first, as there is no
 * record 0 before that, then queues a cell and runs game frames until the request is served.
 */
#include <gtest/gtest.h>

#include "tests/game/scenes/ConstructionArena.h"

namespace Brickvale {
namespace {
using Testing::ConstructionArena;

// The auto-builder with its real worker thread, in the world.
class ConstructionWorkerThreads : public ConstructionArena {
protected:
    // The half steps aim at the middle of the cell: cell 3 becomes 3.5.
    void QueueAt(glm::ivec3 cell) { Builder->PushBitToStack(cell.x + 0.5f, cell.y + 0.5f, cell.z + 0.5f); }
    // Both conditions count, since an empty queue alone does not say that the current request has
    // been answered.
    bool Served() {
        return Game().RunUntil([&] { return !Builder->IsProcessing() && Builder->QueuedCells() == 0; }, 120);
    }
};

TEST_F(ConstructionWorkerThreads, ARequestOnABuildingWithNothingUnshownRevealsNothing) {
    ASSERT_TRUE(Place(Target));
    Record().BitIndexRemaining.clear();
    const std::vector<int> waiting = Record().BitWaiting;
    QueueAt(CellOfBit(0));
    ASSERT_TRUE(Served());
    EXPECT_EQ(Record().BitWaiting, waiting);
    EXPECT_TRUE(Record().BitIndexRemaining.empty());
}

TEST_F(ConstructionWorkerThreads, WithNoUnshownBitNearExactlyTheLowestOneIsRevealed) {
    ASSERT_TRUE(Place(Target));
    const int bits = static_cast<int>(Model->Bits.size());
    // Only the last bit is left unshown, far from bit 0.
    Record().BitIndexRemaining = {bits - 1};
    Record().BitWaiting = {0};
    QueueAt(CellOfBit(0));
    ASSERT_TRUE(Served());
    EXPECT_EQ(Record().BitWaiting, (std::vector<int>{0, bits - 1}));
    EXPECT_TRUE(Record().BitIndexRemaining.empty());
    EXPECT_TRUE(AtCell(CellOfBit(bits - 1)).ForAutoBuilding);
}

TEST_F(ConstructionWorkerThreads, ARequestRevealsTheUnshownBitsAroundTheWorkedCell) {
    ASSERT_TRUE(Place(Target));
    const std::size_t before = Record().BitIndexRemaining.size();
    QueueAt(CellOfBit(0));
    ASSERT_TRUE(Served());
    const std::size_t revealed = before - Record().BitIndexRemaining.size();
    EXPECT_GT(revealed, 1u);
    // The 2 stands for the bits already shown by the placement.
    EXPECT_EQ(Record().BitWaiting.size(), 2u + revealed);
    for (std::size_t i = 2; i < Record().BitWaiting.size(); ++i) {
        const glm::ivec3 d = CellOfBit(Record().BitWaiting[i]) - CellOfBit(0);
        // Squared distance, so less than two cells: an offset of (1, 1, 1) gives 3 and passes, (2,
        // 0, 0) gives 4 and fails.
        EXPECT_LT(d.x * d.x + d.y * d.y + d.z * d.z, 4);
        EXPECT_TRUE(AtCell(CellOfBit(Record().BitWaiting[i])).ForAutoBuilding);
    }
}

TEST_F(ConstructionWorkerThreads, TheWorkerStopsWhenDisabledAndServesAgainWhenEnabled) {
    ASSERT_TRUE(Place(Target));
    Builder->SetEnabled(false);
    EXPECT_FALSE(Builder->WorkerRunning());
    Builder->SetEnabled(true);
    EXPECT_TRUE(Builder->WorkerRunning());
    const std::size_t before = Record().BitIndexRemaining.size();
    QueueAt(CellOfBit(1));
    ASSERT_TRUE(Served());
    EXPECT_LT(Record().BitIndexRemaining.size(), before);
}

TEST_F(ConstructionWorkerThreads, AResultForARemovedRecordIsDropped) {
    ASSERT_TRUE(Place(Target));
    QueueAt(CellOfBit(0));
    Game().Frames(1);  // asked
    ASSERT_TRUE(Builder->IsProcessing());
    Builder->OnRecordRemoved(0);
    // Only the builder was told of the removal. The record is still in the data, so a late result
    // would be visible here.
    const std::vector<int> waiting = Record().BitWaiting;
    ASSERT_TRUE(Served());
    EXPECT_EQ(Record().BitWaiting, waiting) << "nothing handed to a record that is gone";
}

}  // namespace
}  // namespace Brickvale
