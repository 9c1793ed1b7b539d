/*
 * Checks the path from two corners to a box, from the box to a captured model of outline bits, and
 * from that model back to real blocks in the world. Each test builds its own empty world, so none
 * depends on another. Boxes are half open throughout: the smaller corner's cell is inside, the
 * larger corner's planes are not, while VoxelPlaceBox fills both ends. Expected counts follow from
 * that difference.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/building/ModelBox.h"
#include "tests/voxel/VoxelTestWorlds.h"

namespace Brickvale {
namespace {
using Voxel::Testing::EmptyWorld;
using Voxel::Testing::Type;

// The world cells a model's bits stand for, placed at `origin`, by type name.
std::map<std::tuple<int, int, int>, std::string> CellsOf(const Voxel::ModelDefinition& model, glm::ivec3 origin) {
    std::map<std::tuple<int, int, int>, std::string> cells;
    for (const Voxel::ModelBit& bit : model.bits) {
        const glm::ivec3 c = origin + model.CellOf(bit.voxelIndex);
        cells[{c.x, c.y, c.z}] = bit.voxelDefinition->Name;
    }
    return cells;
}

TEST(ModelBox, TheBoxRunsFromTheSmallerCornerAndLeavesTheFarCornersCellsOut) {
    const ModelBox box = ModelBox::Between({5, 7, 4}, {2, 5, 2});
    // The origin is the smaller value on each axis and the extent the plain difference, 5 - 2 = 3
    // for x, with no 1 added.
    EXPECT_EQ(box.Origin, glm::ivec3(2, 5, 2));
    EXPECT_EQ(box.Extent, glm::ivec3(3, 2, 2));
    EXPECT_EQ(ModelBox::Between({2, 5, 2}, {5, 7, 4}).Extent, box.Extent) << "either corner may come first";
    EXPECT_TRUE(ModelBox::Between({2, 5, 2}, {5, 5, 4}).Empty()) << "corners on one layer hold no cells";
}

TEST(ModelBox, ACaptureTakesTheBoxCellsAsOutlineBitsInModelCellOrder) {
    auto world = EmptyWorld();
    // Fill everything from (2, 5, 2) to (5, 7, 4) inclusive: the far planes are outside the box.
    world->VoxelPlaceBox({2, 5, 2}, {5, 7, 4}, Type(*world, "Stone"));
    // Points are given at cell centres: (3.5, 6.5, 3.5) falls in cell (3, 6, 3).
    world->VoxelPlace({3.5, 6.5, 3.5}, Type(*world, "Wood"));
    world->VoxelPlace({2.5, 5.5, 2.5}, Type(*world, "Water"));  // no outline type
    world->VoxelPlace({4.5, 5.5, 3.5}, nullptr);                 // an empty cell

    const Voxel::ModelDefinition model = CaptureBox(*world, ModelBox::Between({2, 5, 2}, {5, 7, 4}));
    EXPECT_EQ(model.sizeX, 3);
    EXPECT_EQ(model.sizeY, 2);
    EXPECT_EQ(model.sizeZ, 2);
    ASSERT_EQ(model.bits.size(), 10u) << "12 cells less the water and the empty one";
    // Starts below the first index, so cell 0 would pass; the strict comparison also rules out two
    // bits for one cell.
    int last = -1;
    for (const Voxel::ModelBit& bit : model.bits) {
        EXPECT_GT(bit.voxelIndex, last) << "bits follow the cell order";
        last = bit.voxelIndex;
        EXPECT_TRUE(bit.voxelDefinition->ForAutoBuilding) << bit.voxelDefinition->Name;
        EXPECT_EQ(bit.color, Voxel::White);
    }
    const auto cells = CellsOf(model, {2, 5, 2});
    // The capture holds the outline type, not the block itself: Wood in the world becomes Wood
    // Trans in the model.
    EXPECT_EQ(cells.at({3, 6, 3}), "Wood Trans");
    EXPECT_EQ(cells.at({2, 5, 3}), "Stone Trans");
    EXPECT_FALSE(cells.count({2, 5, 2})) << "water has no outline type and is dropped";
    EXPECT_FALSE(cells.count({4, 5, 3}));
    for (const auto& [cell, name] : cells) {
        const auto [x, y, z] = cell;
        EXPECT_TRUE(x < 5 && y < 7 && z < 4) << "far cell (" << x << ", " << y << ", " << z << ") captured";
    }
}

TEST(ModelBox, ARebuildPutsTheRealBlocksOfTheLayersInRange) {
    auto world = EmptyWorld();
    world->VoxelPlaceBox({0, 0, 0}, {1, 2, 0}, Type(*world, "Stone"));
    world->VoxelPlace({1.5, 1.5, 0.5}, Type(*world, "Wood"));
    const Voxel::ModelDefinition model = CaptureBox(*world, ModelBox::Between({0, 0, 0}, {2, 3, 1}));
    ASSERT_EQ(model.bits.size(), 6u);

    // The range is in the model's own layers, counted from 0, not in world heights: 0 to 256
    // covers all three layers although the model is placed at y = 4.
    EXPECT_EQ(RebuildModel(*world, model, {10, 4, -3}, {0.0f, 256.0f}), 6);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) {
            // The wood stood at (1, 1, 0), so it must return at the same offset from the new
            // origin, as the real block again.
            const std::string expected = x == 1 && y == 1 ? "Wood" : "Stone";
            EXPECT_EQ(world->TypeOf(world->GetCell({10 + x, 4 + y, -3})).Name, expected) << x << ", " << y;
        }

    // Layers 1 only: the first layer and the top are left alone.
    EXPECT_EQ(RebuildModel(*world, model, {20, 4, 0}, {1.9f, 2.2f}), 2) << "whole parts: [1, 2)";
    EXPECT_TRUE(world->GetCell({20, 4, 0}).IsEmpty());
    EXPECT_EQ(world->TypeOf(world->GetCell({21, 5, 0})).Name, "Wood");
    EXPECT_TRUE(world->GetCell({20, 6, 0}).IsEmpty());
    EXPECT_EQ(RebuildModel(*world, model, {30, 4, 0}, {-5.0f, 99.0f}), 6) << "the range is cut to the model";
}

TEST(ModelBox, AFillPoursOneTypeWithItsTintIntoEveryCellOfTheBox) {
    auto world = EmptyWorld();
    const Voxel::VoxelType& sand = *Type(*world, "Sand");
    // 2 x 2 x 3 = 12 cells; (1, 1, 2) is the last one inside and (2, 0, 0) the first beyond x.
    EXPECT_EQ(FillBox(*world, ModelBox::Between({0, 0, 0}, {2, 2, 3}), sand), 12);
    EXPECT_EQ(world->GetCell({1, 1, 2}).Type, sand.Index);
    EXPECT_EQ(world->GetCell({1, 1, 2}).Tint, sand.TintColor);
    EXPECT_TRUE(world->GetCell({2, 0, 0}).IsEmpty());
}

}  // namespace
}  // namespace Brickvale
