#pragma once
#include <memory>
#include <optional>

#include "engine/nav/NavCellSource.h"
#include "engine/nav/NavSettings.h"

namespace Engine {

// A finished tile in Detour's format, ready to be added to a mesh.
struct NavTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> Data;
    int Size = 0;
    int PolygonCount = 0;
};

// The input box a tile reads: the tile's cells plus the border Recast needs
// to keep agents off walls that stand just outside it.
SolidCells TileInputBox(const NavSettings& settings, const NavBounds& bounds, glm::ivec2 tile);

// Builds one tile from its input box. Empty when nothing in it is walkable.
// Pure: safe on any thread.
std::optional<NavTileData> BuildNavTile(const NavSettings& settings, const NavBounds& bounds, glm::ivec2 tile,
                                        const SolidCells& cells);

}  // namespace Engine
