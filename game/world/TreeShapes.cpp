/*
 * Builds a tree as a list of voxel offsets, trunk cells first and then the leaves of one of two
 * canopy shapes. The trunk height is picked beforehand from a choice value, and both canopies hang
 * from that height.
 */
#include "game/world/TreeShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Brickvale {
namespace {

// With radius 2 and trunk height 5 the layers run from y 3 to 6, the last one only 1 wide each
// way.
void AddRoundCanopy(const TreeModel& tree, int trunkHeight, std::vector<TreeCell>& cells) {
    const int r = tree.CanopyRadius;
    const int centre = trunkHeight - 1;
    for (int dy = -r + 1; dy <= r; ++dy) {
        // A flattened ball: narrower at the very top, no leaves below the upper trunk.
        const int radius = dy == r ? std::max(1, r - 1) : r;
        for (int dz = -radius; dz <= radius; ++dz) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (dx == 0 && dz == 0 && centre + dy < trunkHeight) continue;
                const bool corner = std::abs(dx) == radius && std::abs(dz) == radius;
                // Radius 1 keeps its corners, a full 3 x 3 layer.
                if (corner && radius > 1) continue;
                cells.push_back({{dx, centre + dy, dz}, *tree.Leaves});
            }
        }
    }
}

void AddConeCanopy(const TreeModel& tree, int trunkHeight, std::vector<TreeCell>& cells) {
    const int r = tree.CanopyRadius;
    // From two cells above the ground to one above the trunk, narrowing upwards.
    const int bottom = std::max(2, trunkHeight - 2 * r);
    const int top = trunkHeight;
    for (int y = bottom; y <= top; ++y) {
        // Radius 2 on a trunk of 6 gives 2, 1, 1, 0, 0 for y 2 to 6. A trunk of 1 puts bottom
        // above top, so the loop never divides by zero.
        const int radius = std::max(0, (top - y + 1) * r / (top - bottom + 1));
        for (int dz = -radius; dz <= radius; ++dz) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (dx == 0 && dz == 0 && y < trunkHeight) continue;
                if (std::abs(dx) + std::abs(dz) > radius + radius / 2) continue;
                cells.push_back({{dx, y, dz}, *tree.Leaves});
            }
        }
    }
}

}  // namespace

int TrunkHeightFor(const TreeModel& tree, float choice) {
    const int span = tree.TrunkHeightMax - tree.TrunkHeightMin + 1;
    const int pick = static_cast<int>(std::clamp(choice, 0.0f, 0.999999f) * static_cast<float>(span));
    // Heights 4 to 6 with choice 0.5 give pick 1, so 5.
    return tree.TrunkHeightMin + std::min(pick, span - 1);
}

std::vector<TreeCell> TreeCells(const TreeModel& tree, int trunkHeight) {
    std::vector<TreeCell> cells;
    for (int y = 0; y < trunkHeight; ++y) cells.push_back({{0, y, 0}, tree.Trunk});
    // Also guards the canopy functions, which dereference Leaves unchecked.
    if (!tree.Leaves || tree.CanopyRadius <= 0) return cells;
    switch (tree.CanopyShape) {
        case TreeModel::Canopy::Round: AddRoundCanopy(tree, trunkHeight, cells); break;
        case TreeModel::Canopy::Cone: AddConeCanopy(tree, trunkHeight, cells); break;
        case TreeModel::Canopy::None: break;
    }
    return cells;
}

}  // namespace Brickvale
