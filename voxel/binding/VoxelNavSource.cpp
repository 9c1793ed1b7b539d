#include "voxel/binding/VoxelNavSource.h"

#include "voxel/world/VoxelWorld.h"

namespace Voxel {

void VoxelNavSource::ReadSolidCells(Engine::SolidCells& out) const {
    std::size_t i = 0;
    for (int y = 0; y < out.Size.y; ++y)
        for (int z = 0; z < out.Size.z; ++z)
            for (int x = 0; x < out.Size.x; ++x)
                out.Solid[i++] = _world->IsSolid(out.Min + glm::ivec3(x, y, z)) ? 1 : 0;
}

}  // namespace Voxel
