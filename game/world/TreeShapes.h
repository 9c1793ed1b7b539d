#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/world/WorldContent.h"

namespace Brickvale {

struct TreeCell {
    glm::ivec3 Offset;  // from the cell above the ground voxel
    VoxelTypeIndex Type;
};

// The voxels of one tree of the given trunk height: the trunk from the ground
// up, then its canopy round the top. Leaves never replace the trunk.
std::vector<TreeCell> TreeCells(const TreeModel& tree, int trunkHeight);
// The trunk height a tree gets from a choice value in [0, 1).
int TrunkHeightFor(const TreeModel& tree, float choice);

}  // namespace Brickvale
