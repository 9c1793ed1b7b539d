/*
 * Picks the bits nearest a cell from the list of those not yet shown. It works on a plain copy of
 * the model's size and bit cells, and the caller's list shrinks by whatever is returned.
 */
#include "game/building/NeighbourSearch.h"

namespace Brickvale {

SearchModel SearchModel::From(const ModelDefinition& model) {
    SearchModel out;
    out.SizeX = model.SizeX;
    out.SizeY = model.SizeY;
    out.SizeZ = model.SizeZ;
    out.CellOfBit.reserve(model.Bits.size());
    for (const ModelBit& bit : model.Bits) out.CellOfBit.push_back(bit.Index);
    return out;
}

std::vector<int> SearchNeighbourBits(const SearchModel& model, int currentCell, std::vector<int>& remaining) {
    std::vector<int> found;
    // Guards the divisions below; the remaining list is left untouched.
    if (model.SizeX <= 0 || model.SizeZ <= 0) return found;
    const int layer = model.SizeX * model.SizeZ;
    const int cx = currentCell % model.SizeX;
    const int cz = (currentCell / model.SizeX) % model.SizeZ;
    const int cy = currentCell / layer;
    const int bitCount = static_cast<int>(model.CellOfBit.size());

    // One pass: kept bits slide down in place, found ones go out in order.
    std::size_t kept = 0;
    // The write position kept never passes the read position, so no unread entry is overwritten.
    for (const int b : remaining) {
        if (b < 0 || b >= bitCount) continue;
        const int cell = model.CellOfBit[static_cast<std::size_t>(b)];
        // An offset of (1, 1, 1) gives 3 and is taken; (2, 0, 0) gives 4 and stays.
        const int dx = cell % model.SizeX - cx;
        const int dz = (cell / model.SizeX) % model.SizeZ - cz;
        const int dy = cell / layer - cy;
        // Whole cells: a distance below 2 is a squared distance below 4.
        if (dx * dx + dy * dy + dz * dz < 4) {
            found.push_back(b);
        } else {
            remaining[kept++] = b;
        }
    }
    remaining.resize(kept);
    // Guarantees progress: a far-off cell still yields one bit while valid ones remain.
    if (found.empty() && !remaining.empty()) {
        found.push_back(remaining.front());
        remaining.erase(remaining.begin());
    }
    return found;
}

}  // namespace Brickvale
