#pragma once
#include <algorithm>
#include <cmath>

#include "engine/nav/NavSettings.h"

namespace Engine {

// The settings in Recast's units: heightfield columns and spans per input
// cell, and the agent measured in them.
struct NavTileGeometry {
    explicit NavTileGeometry(const NavSettings& s)
        : ColumnsPerCell(std::max(1, static_cast<int>(std::lround(1.0f / s.CellSize)))),
          SpansPerCell(std::max(1, static_cast<int>(std::lround(1.0f / s.CellHeight)))),
          WalkableHeight(static_cast<int>(std::ceil(s.AgentHeight / s.CellHeight))),
          WalkableClimb(static_cast<int>(std::floor(s.AgentClimb / s.CellHeight))),
          WalkableRadius(static_cast<int>(std::ceil(s.AgentRadius / s.CellSize))),
          // Recast wants the erosion radius plus a few columns of border;
          // rounded up to whole input cells.
          BorderCells((WalkableRadius + 3 + ColumnsPerCell - 1) / ColumnsPerCell) {}

    int ColumnsPerCell;
    int SpansPerCell;
    int WalkableHeight;
    int WalkableClimb;
    int WalkableRadius;
    int BorderCells;
};

}  // namespace Engine
