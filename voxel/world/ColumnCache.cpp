#include "voxel/world/ColumnCache.h"

namespace Voxel {

std::optional<HeightMapInfo> ColumnCache::Find(int x, int z) const {
    std::lock_guard lock(_mutex);
    auto it = _columns.find(Key(x, z));
    if (it == _columns.end()) return std::nullopt;
    return it->second;
}

void ColumnCache::Store(int x, int z, const HeightMapInfo& info) {
    std::lock_guard lock(_mutex);
    _columns[Key(x, z)] = info;
}

void ColumnCache::Clear() {
    std::lock_guard lock(_mutex);
    _columns.clear();
}

std::size_t ColumnCache::Size() const {
    std::lock_guard lock(_mutex);
    return _columns.size();
}

}  // namespace Voxel
