#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/world/HeightMapInfo.h"

namespace Voxel {

// Column records by (x, z), filled on first request, kept in blocks of the
// 16 × 16 columns under one chunk so a chunk's records are one look-up.
// Safe to read from any thread; misses are computed by the caller (under
// the generator lock).
class ColumnCache {
public:
    std::optional<HeightMapInfo> Find(int x, int z) const;
    void Store(int x, int z, const HeightMapInfo& info);
    // The records of the block whose first column is (x0, z0), both multiples
    // of the chunk size (column i at x0 + i % 16, z0 + i / 16); false unless
    // all of them are known.
    bool FindBlock(int x0, int z0, std::span<HeightMapInfo, ColumnsPerChunk> out) const;
    void StoreBlock(int x0, int z0, std::span<const HeightMapInfo, ColumnsPerChunk> records);
    void Clear();
    // Forgets the columns outside the square of `radius` cells round (x, z)
    // once more than `limit` are kept, so a long journey does not keep every
    // column it passed.
    void ForgetFarFrom(int x, int z, int radius, std::size_t limit);
    [[nodiscard]] std::size_t Size() const;

private:
    struct Block {
        std::array<HeightMapInfo, ColumnsPerChunk> columns;
        std::bitset<ColumnsPerChunk> known;
    };
    static std::uint64_t Key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x >> ChunkShift)) << 32) |
               static_cast<std::uint32_t>(z >> ChunkShift);
    }
    static std::size_t Column(int x, int z) { return static_cast<std::size_t>((x & ChunkMask) + ChunkSize * (z & ChunkMask)); }
    mutable std::mutex _mutex;
    std::unordered_map<std::uint64_t, Block> _blocks;
    std::size_t _known = 0;
};

}  // namespace Voxel
