#include "voxel/physics/SolidCellQuery.h"

#include <cmath>

#include "voxel/world/VoxelWorld.h"

namespace Voxel {

bool SolidCellQuery::IsSolid(const glm::ivec3& sceneCell) const {
    // The pivot moves by whole chunks, so it is a whole number of cells.
    const glm::dvec3& pivot = _world->WorldPivot();
    const glm::ivec3 cell{sceneCell.x - FloorToInt(pivot.x + 0.5), sceneCell.y, sceneCell.z - FloorToInt(pivot.z + 0.5)};
    return _world->IsSolid(cell);
}

void SolidCellQuery::SolidCellsInBox(const glm::vec3& min, const glm::vec3& max, std::vector<glm::ivec3>& out) const {
    // A box that is not finite is no place in the world (and would be endless).
    if (!std::isfinite(min.x + min.y + min.z + max.x + max.y + max.z)) return;
    const glm::ivec3 lo = FloorToCell(glm::dvec3(min)), hi = FloorToCell(glm::dvec3(max));
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (IsSolid({x, y, z})) out.push_back({x, y, z});
}

}  // namespace Voxel
