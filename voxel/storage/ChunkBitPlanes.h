#pragma once
#include <array>
#include <cstdint>

#include "voxel/storage/ChunkCoords.h"

namespace Voxel {

// Eight per-cell bits of a chunk kept as bit rows: plane b, row z + 16·y,
// bit x set when the cell has bit b. The mesher reads whole rows of its
// chunk and the border rows of the neighbours with shifts and ORs.
struct ChunkBitPlanes {
    static constexpr int Count = 8;
    static constexpr int Rows = ChunkSize * ChunkSize;
    std::array<std::array<std::uint16_t, Rows>, Count> rows{};
    // The shade plane turned on its side: row z + 16·x, bit y set when the
    // cell darkens corners. The corners of x faces read it as whole rows.
    std::array<std::uint16_t, Rows> shadeAcross{};
    std::uint8_t any = 0;          // OR of every cell's bits
    const void* source = nullptr;  // the bit table they were made with
};

}  // namespace Voxel
