#include "voxel/world/ColumnCache.h"

#include <algorithm>

namespace Voxel {

std::optional<HeightMapInfo> ColumnCache::Find(int x, int z) const {
    std::lock_guard lock(_mutex);
    const auto it = _blocks.find(Key(x, z));
    const std::size_t column = Column(x, z);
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
    _known += ColumnsPerChunk - block.known.count();
    block.known.set();
    std::copy(records.begin(), records.end(), block.columns.begin());
}

void ColumnCache::Clear() {
    std::lock_guard lock(_mutex);
    _blocks.clear();
    _known = 0;
}

std::size_t ColumnCache::Size() const {
    std::lock_guard lock(_mutex);
    return _known;
}

}  // namespace Voxel
