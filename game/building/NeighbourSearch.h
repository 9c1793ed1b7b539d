#pragma once
#include <vector>

#include "game/state/ModelDefinition.h"

namespace Brickvale {

// What the search needs of a model: its size and the cell of each bit. The
// worker owns its copy, so it never reads the catalogue.
struct SearchModel {
    int SizeX = 0;
    int SizeY = 0;
    int SizeZ = 0;
    std::vector<int> CellOfBit;

    static SearchModel From(const ModelDefinition& model);
    [[nodiscard]] bool Empty() const { return CellOfBit.empty(); }
};

// Moves out of `remaining` (bit positions, in order) every bit whose cell is
// nearer than 2 cells to `currentCell`, that is the 3 × 3 × 3 block around
// it, and returns them in list order. When none is that near, the first
// remaining bit is moved instead. Positions outside the model are dropped.
std::vector<int> SearchNeighbourBits(const SearchModel& model, int currentCell, std::vector<int>& remaining);

}  // namespace Brickvale
