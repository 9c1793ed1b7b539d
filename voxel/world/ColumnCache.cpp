#include "voxel/world/ColumnCache.h"

#include <cstdlib>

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

void ColumnCache::ForgetFarFrom(int x, int z, int radius, std::size_t limit) {
    std::lock_guard lock(_mutex);
    if (_columns.size() <= limit) return;
    std::erase_if(_columns, [&](const auto& entry) {
        const int cx = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.first >> 32));
        const int cz = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.first));
        return std::abs(static_cast<long long>(cx) - x) > radius || std::abs(static_cast<long long>(cz) - z) > radius;
    });
}

std::size_t ColumnCache::Size() const {
    std::lock_guard lock(_mutex);
    return _columns.size();
}

}  // namespace Voxel
