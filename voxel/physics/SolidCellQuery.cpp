#include "voxel/physics/SolidCellQuery.h"

#include <cmath>

#include "voxel/world/VoxelWorld.h"

namespace Voxel {

bool SolidCellQuery::IsSolid(const glm::ivec3& sceneCell) const {
    // The pivot moves by whole chunks, so it is a whole number of cells.
    const glm::dvec3& pivot = _world->WorldPivot();
    const glm::ivec3 cell{sceneCell.x - static_cast<int>(std::lround(pivot.x)), sceneCell.y,
                          sceneCell.z - static_cast<int>(std::lround(pivot.z))};
    return _world->IsSolid(cell);
}

void SolidCellQuery::SolidCellsInBox(const glm::vec3& min, const glm::vec3& max, std::vector<glm::ivec3>& out) const {
    const glm::ivec3 lo{static_cast<int>(std::floor(min.x)), static_cast<int>(std::floor(min.y)), static_cast<int>(std::floor(min.z))};
    const glm::ivec3 hi{static_cast<int>(std::floor(max.x)), static_cast<int>(std::floor(max.y)), static_cast<int>(std::floor(max.z))};
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (IsSolid({x, y, z})) out.push_back({x, y, z});
}

}  // namespace Voxel
