/*
 * Checks the cells TreeCells lays out for the shipped trees, at each trunk height a tree allows,
 * and how TrunkHeightFor turns a fraction into a height. The first test reads the shipped content,
 * so an edit to the tree data can fail it; the second builds its own model and needs no files.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/world/TreeShapes.h"

namespace Brickvale {
namespace {

TEST(TreeShapes, EveryShippedTreeHasItsTrunkACanopyAboveTheGroundAndNoCellTwice) {
    const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    for (const TreeModel& tree : content.Trees) {
        for (int height = tree.TrunkHeightMin; height <= tree.TrunkHeightMax; ++height) {
            SCOPED_TRACE(tree.Name + " " + std::to_string(height));
            const auto cells = TreeCells(tree, height);
            // insert reports false for an offset already held, so a leaf laid over a trunk cell
            // counts as a repeat as well.
            std::set<std::tuple<int, int, int>> seen;
            int trunk = 0, leaves = 0, topLeaf = -1;
            for (const TreeCell& c : cells) {
                EXPECT_TRUE(seen.insert({c.Offset.x, c.Offset.y, c.Offset.z}).second) << "cell twice";
                EXPECT_GE(c.Offset.y, 0);
                if (c.Type == tree.Trunk) {
                    ++trunk;
                    EXPECT_EQ(c.Offset.x, 0);
                    EXPECT_EQ(c.Offset.z, 0);
                } else {
                    ASSERT_TRUE(tree.Leaves);
                    EXPECT_EQ(c.Type, *tree.Leaves);
                    EXPECT_GE(c.Offset.y, 2);  // room to walk under
                    ++leaves;
                    topLeaf = std::max(topLeaf, c.Offset.y);
                }
            }
            EXPECT_EQ(trunk, height);
            if (tree.CanopyShape == TreeModel::Canopy::None) {
                EXPECT_EQ(leaves, 0);
            } else {
                EXPECT_GT(leaves, 8);
                // Offsets start at 0, so an unbroken trunk of 5 ends at y = 4 and a leaf at y = 5
                // is already above it.
                EXPECT_GE(topLeaf, height);  // the canopy covers the trunk's top
            }
        }
    }
}

TEST(TreeShapes, TheChoiceSpreadsOverEveryTrunkHeight) {
    TreeModel tree;
    tree.TrunkHeightMin = 4;
    tree.TrunkHeightMax = 6;
    EXPECT_EQ(TrunkHeightFor(tree, 0.0f), 4);
    EXPECT_EQ(TrunkHeightFor(tree, 0.5f), 5);
    // Three heights share the range 0 to 1: 0.5 * 3 = 1.5 falls in the second share, 0.99 * 3 =
    // 2.97 in the third.
    EXPECT_EQ(TrunkHeightFor(tree, 0.99f), 6);
    // By the same sum 1.0 would land on 7, so the ends are held to the tree's own limits.
    EXPECT_EQ(TrunkHeightFor(tree, 1.0f), 6);
    EXPECT_EQ(TrunkHeightFor(tree, -3.0f), 4);
}

}  // namespace
}  // namespace Brickvale
