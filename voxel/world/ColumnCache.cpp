/*
 * Keeps column records in a hash map of blocks, each with a bitset that says which of its records
 * are filled in. Every method here holds the one mutex for its whole run and copies records in or
 * out, so no reference into a block escapes. The running total of known columns must follow each
 * change to the bitsets.
 */
#include "voxel/world/ColumnCache.h"

#include <algorithm>
#include <cstdlib>

namespace Voxel {

std::optional<HeightMapInfo> ColumnCache::Find(int x, int z) const {
    std::lock_guard lock(_mutex);
    const auto it = _blocks.find(Key(x, z));
    const std::size_t column = Column(x, z);
    // A block may hold only some of its columns, so the bit decides whether the record means
    // anything.
    if (it == _blocks.end() || !it->second.known[column]) return std::nullopt;
    return it->second.columns[column];
}

void ColumnCache::Store(int x, int z, const HeightMapInfo& info) {
    std::lock_guard lock(_mutex);
    Block& block = _blocks[Key(x, z)];
    const std::size_t column = Column(x, z);
    if (!block.known[column]) ++_known;
    block.known.set(column);
    block.columns[column] = info;
}

bool ColumnCache::FindBlock(int x0, int z0, std::span<HeightMapInfo, ColumnsPerChunk> out) const {
    std::lock_guard lock(_mutex);
    const auto it = _blocks.find(Key(x0, z0));
    if (it == _blocks.end() || !it->second.known.all()) return false;
    std::copy(it->second.columns.begin(), it->second.columns.end(), out.begin());
    return true;
}

void ColumnCache::StoreBlock(int x0, int z0, std::span<const HeightMapInfo, ColumnsPerChunk> records) {
    std::lock_guard lock(_mutex);
    Block& block = _blocks[Key(x0, z0)];
    // Counts only the new columns, before the bits are set: a block with 10 known adds 246.
    _known += ColumnsPerChunk - block.known.count();
    block.known.set();
    std::copy(records.begin(), records.end(), block.columns.begin());
}

void ColumnCache::Clear() {
    std::lock_guard lock(_mutex);
    _blocks.clear();
    _known = 0;
}

void ColumnCache::ForgetFarFrom(int x, int z, int radius, std::size_t limit) {
    std::lock_guard lock(_mutex);
    if (_known <= limit) return;
    // A block goes once its middle column is beyond the square by more than half a block.
    const long long reach = static_cast<long long>(radius) + ChunkSize / 2;
    std::erase_if(_blocks, [&](const auto& entry) {
        // Unpacks what Key packed; going through 32 bits restores the sign, so 0xFFFFFFFF is chunk
        // -1 again, with its middle at column -8.
        const auto cx = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.first >> 32));
        const auto cz = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.first));
        const long long midX = static_cast<long long>(cx) * ChunkSize + ChunkSize / 2;
        const long long midZ = static_cast<long long>(cz) * ChunkSize + ChunkSize / 2;
        const bool far = std::abs(midX - x) > reach || std::abs(midZ - z) > reach;
        // The count has to come off here, while the block still exists.
        if (far) _known -= entry.second.known.count();
        return far;
    });
}

std::size_t ColumnCache::Size() const {
    std::lock_guard lock(_mutex);
    return _known;
}

}  // namespace Voxel
