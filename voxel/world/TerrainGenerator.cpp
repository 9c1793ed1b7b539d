#include "voxel/world/TerrainGenerator.h"

#include "voxel/world/VoxelWorld.h"

namespace Voxel {

void TerrainGenerator::Bind(VoxelWorld& world) {
    _world = &world;
    minHeight = world.Definition().minHeight;
    maxHeight = world.Definition().maxHeight;
    waterLevel = world.Definition().waterLevel;
}

const WorldDefinition& TerrainGenerator::world() const { return _world->Definition(); }

}  // namespace Voxel
