#include "voxel/world/PendingVoxel.h"

#include <algorithm>

namespace Voxel {

void FoldRepeatedParts(std::vector<PendingVoxel>& parts) {
    if (parts.size() < 2) return;
    // Stable: the parts of one cell keep the order they came in.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const PendingVoxel& a, const PendingVoxel& b) { return a.index < b.index; });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].index != parts[kept].index) parts[++kept] = parts[i];
        else if (!parts[i].onlyIfEmpty) parts[kept] = parts[i];
        else if (parts[kept].cell.IsEmpty()) {
            // After an empty part that lands anyway, the later one lands too.
            const bool landsAnyway = !parts[kept].onlyIfEmpty;
            parts[kept] = parts[i];
            if (landsAnyway) parts[kept].onlyIfEmpty = false;
        }
    }
    parts.resize(kept + 1);
}

}  // namespace Voxel
