#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Brickvale {

// One voxel of a building model: its cell i = x + SizeX * (z + SizeZ * y),
// the outline voxel type it shows before it is built, and its colour.
struct ModelBit {
    int Index = 0;
    std::string VoxelType;
    std::uint32_t Color = 0xFFFFFFFF;  // RGBA
};

// A building's voxel model. Bits keep the model's own order; construction
// lists hold positions in this order.
struct ModelDefinition {
    int SizeX = 0;
    int SizeY = 0;
    int SizeZ = 0;
    int OffsetY = 0;
    std::vector<ModelBit> Bits;

    [[nodiscard]] int CellIndex(int x, int y, int z) const { return x + SizeX * (z + SizeZ * y); }
};

}  // namespace Brickvale
