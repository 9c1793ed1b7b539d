/*
 * Checks how a building is revealed bit by bit and where its preview is placed. A search takes
 * bits near a cell out of the caller's remaining list and returns them, so every call changes what
 * the next one can find. The preview tests fix how centring, rounding and quarter turns combine
 * into an origin.
 */
#include <gtest/gtest.h>

#include "game/building/NeighbourSearch.h"
#include "game/building/PreviewGeometry.h"

namespace Brickvale {
namespace {

// A full box: bit i is cell i.
SearchModel Box(int x, int y, int z) {
    SearchModel m{x, y, z, {}};
    for (int i = 0; i < x * y * z; ++i) m.CellOfBit.push_back(i);
    return m;
}

TEST(NeighbourSearch, TakesTheWholeThreeCubeAroundTheCellAndNothingFarther) {
    const SearchModel model = Box(5, 5, 5);
    std::vector<int> remaining = model.CellOfBit;
    // Cell index is x + sizeX * (z + sizeZ * y), so (2, 2, 2) is 62; the loop below undoes it.
    const int centre = 2 + 5 * (2 + 5 * 2);
    const std::vector<int> found = SearchNeighbourBits(model, centre, remaining);
    EXPECT_EQ(found.size(), 27u);
    EXPECT_EQ(remaining.size(), 125u - 27u);
    for (int b : found) {
        const int dx = b % 5 - 2, dz = (b / 5) % 5 - 2, dy = b / 25 - 2;
        EXPECT_LE(std::max({std::abs(dx), std::abs(dy), std::abs(dz)}), 1) << b;
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << "list order is kept";
    EXPECT_TRUE(std::is_sorted(remaining.begin(), remaining.end()));
}

TEST(NeighbourSearch, WithNothingNearItRevealsExactlyTheLowestUnshownBit) {
    const SearchModel model = Box(10, 1, 1);
    // Only cells 0 and 1 are near cell 0, so the search falls back to the front of the list: 9,
    // though 3 is the smaller number.
    std::vector<int> remaining{9, 3, 7};
    EXPECT_EQ(SearchNeighbourBits(model, 0, remaining), std::vector<int>{9});
    EXPECT_EQ(remaining, (std::vector<int>{3, 7}));
    std::vector<int> none;
    EXPECT_TRUE(SearchNeighbourBits(model, 0, none).empty());
}

TEST(NeighbourSearch, PositionsOutsideTheModelAreDropped) {
    const SearchModel model = Box(3, 1, 1);
    // Bits -1 and 40 don't exist in a model of three; they leave the list without being returned.
    // Bit 2 is two cells away and comes from the fallback.
    std::vector<int> remaining{-1, 40, 2};
    EXPECT_EQ(SearchNeighbourBits(model, 0, remaining), std::vector<int>{2});
    EXPECT_TRUE(remaining.empty());
}

TEST(PreviewGeometry, OriginCentresTheModelOnTheTarget) {
    struct Case {
        glm::ivec3 size;
        int degrees;
        glm::ivec3 origin;
    };
    const glm::dvec3 p{10.5, 20.5, 30.5};
    // Unturned, z is 30.5 - 6 / 2 = 27.5, rounded down to 27. At 90 degrees the sides swap and z
    // runs downwards, so the five cells 32 to 28 centre on 30.5.
    for (const Case& c : {Case{{5, 4, 6}, 0, {8, 20, 27}}, Case{{5, 4, 6}, 90, {7, 20, 32}},
                          Case{{4, 4, 4}, 0, {8, 20, 28}}, Case{{3, 2, 3}, 270, {11, 20, 29}},
                          Case{{5, 4, 6}, 45, {8, 20, 27}}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(PlacementOrigin(p, c.size, 0, c.degrees), c.origin);
    }
    EXPECT_EQ(PlacementOrigin(p, {5, 4, 6}, 2, 0).y, 22) << "the vertical offset raises it";
}

TEST(PreviewGeometry, QuarterTurns) {
    EXPECT_EQ(QuarterTurnIndex(0), 0);
    EXPECT_EQ(QuarterTurnIndex(90), 1);
    EXPECT_EQ(QuarterTurnIndex(180), 2);
    EXPECT_EQ(QuarterTurnIndex(270), 3);
    // An angle between quarter turns counts as no turn, as in the 45 degree case above.
    EXPECT_EQ(QuarterTurnIndex(45), 0);
    EXPECT_EQ(TurnXZ({2, 3}, 90), glm::ivec2(3, -2));
}

}  // namespace
}  // namespace Brickvale
