#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Brickvale {

// A box of voxel values read from a compact volume file; 0 is an empty cell.
// Cells are kept in model cell order, x + SizeX * (z + SizeZ * y).
struct FastVolume {
    int SizeX = 0;
    int SizeY = 0;
    int SizeZ = 0;
    std::vector<std::int8_t> Cells;

    [[nodiscard]] std::int8_t At(int x, int y, int z) const {
        return Cells[static_cast<std::size_t>(x + SizeX * (z + SizeZ * y))];
    }
};

// Either the volume or what is wrong with the file.
struct FastVolumeResult {
    std::optional<FastVolume> Volume;
    std::string Error;
};

class VoxUtils {
public:
    // The compact volume file: sizes X, Y, Z and a group count G (one
    // unsigned byte each), then G groups of a signed value byte V, a signed
    // little-endian 4-byte count C and C (x, y, z) byte triples that each set
    // a cell to V. A truncated file, a negative count, a count that runs past
    // the end or a triple outside the box is refused with a message; nothing
    // is read beyond the bytes given.
    static FastVolumeResult LoadFastVolume(std::span<const std::uint8_t> bytes);
};

}  // namespace Brickvale
