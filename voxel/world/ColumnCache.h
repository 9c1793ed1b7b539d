#pragma once
#include <mutex>
#include <optional>
#include <unordered_map>

#include "voxel/world/HeightMapInfo.h"

namespace Voxel {

// Column records by (x, z), filled on first request. Safe to read from any
// thread; misses are computed by the caller (under the generator lock).
class ColumnCache {
public:
    std::optional<HeightMapInfo> Find(int x, int z) const;
    void Store(int x, int z, const HeightMapInfo& info);
    void Clear();
    // Forgets the columns outside the square of `radius` cells round (x, z)
    // once more than `limit` are kept, so a long journey does not keep every
    // column it passed.
    void ForgetFarFrom(int x, int z, int radius, std::size_t limit);
    [[nodiscard]] std::size_t Size() const;

private:
    static std::uint64_t Key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
    }
    mutable std::mutex _mutex;
    std::unordered_map<std::uint64_t, HeightMapInfo> _columns;
};

}  // namespace Voxel
