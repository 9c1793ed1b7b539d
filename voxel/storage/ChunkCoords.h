#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/CellIndex.h"
#include "engine/render/ChunkGrid.h"

namespace Voxel {

using Engine::ChunkSize;
inline constexpr int ChunkMask = ChunkSize - 1;  // local part of a cell coordinate
inline constexpr int ChunkShift = 4;             // log2 of ChunkSize
static_assert(1 << ChunkShift == ChunkSize);
inline constexpr int ChunkHalf = ChunkSize / 2;
inline constexpr int ChunkVolume = ChunkSize * ChunkSize * ChunkSize;  // 4096
inline constexpr int ColumnsPerChunk = ChunkSize * ChunkSize;          // 256

// Index of local cell (x, y, z), each 0..15: x + 16·z + 256·y.
constexpr int VoxelIndex(int x, int y, int z) { return x + ChunkSize * z + ColumnsPerChunk * y; }
constexpr int IndexX(int index) { return index & ChunkMask; }
constexpr int IndexZ(int index) { return (index >> ChunkShift) & ChunkMask; }
constexpr int IndexY(int index) { return index >> (2 * ChunkShift); }

inline int FloorToInt(double v) { return Engine::FloorToCellIndex(v); }
inline glm::ivec3 FloorToCell(const glm::dvec3& p) { return {FloorToInt(p.x), FloorToInt(p.y), FloorToInt(p.z)}; }
// The chunk coordinate of a cell coordinate (rounds towards minus infinity).
constexpr int ChunkCoord(int v) { return v >= 0 ? v / ChunkSize : -((-v + ChunkMask) / ChunkSize); }

// A chunk is named by its grid coordinates; chunk (i, j, k) spans cells
// 16i .. 16i+15 on X (likewise Y, Z) and has its centre at 16i + 8.
struct ChunkKey {
    int X = 0, Y = 0, Z = 0;

    static ChunkKey OfCell(const glm::ivec3& cell) { return {ChunkCoord(cell.x), ChunkCoord(cell.y), ChunkCoord(cell.z)}; }
    static ChunkKey OfPosition(const glm::dvec3& p) { return OfCell(FloorToCell(p)); }
    // The chunk whose centre is (cx, cy, cz).
    static ChunkKey OfCentre(const glm::dvec3& centre) { return OfPosition(centre); }

    [[nodiscard]] glm::ivec3 MinCell() const { return {X * ChunkSize, Y * ChunkSize, Z * ChunkSize}; }
    [[nodiscard]] glm::dvec3 Centre() const {
        return {X * ChunkSize + ChunkHalf, Y * ChunkSize + ChunkHalf, Z * ChunkSize + ChunkHalf};
    }
    [[nodiscard]] ChunkKey Offset(int dx, int dy, int dz) const { return {X + dx, Y + dy, Z + dz}; }
    friend bool operator==(const ChunkKey&, const ChunkKey&) = default;
};

// Local cell of a world cell inside its chunk.
inline glm::ivec3 LocalCell(const glm::ivec3& cell) { return {cell.x & ChunkMask, cell.y & ChunkMask, cell.z & ChunkMask}; }
inline int LocalIndex(const glm::ivec3& cell) { return VoxelIndex(cell.x & ChunkMask, cell.y & ChunkMask, cell.z & ChunkMask); }

struct ChunkKeyHash {
    std::size_t operator()(const ChunkKey& k) const noexcept {
        const auto h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.X)) * 0x9E3779B97F4A7C15ull ^
                       static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.Y)) * 0xC2B2AE3D27D4EB4Full ^
                       static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.Z)) * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

struct CellHash {
    std::size_t operator()(const glm::ivec3& c) const noexcept { return ChunkKeyHash{}(ChunkKey{c.x, c.y, c.z}); }
};

}  // namespace Voxel
