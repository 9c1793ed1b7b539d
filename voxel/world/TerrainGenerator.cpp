/*
 * Ties a generator to its world and height settings, and fills a chunk's block of columns by
 * asking the per-column hook for each of them.
 */
#include "voxel/world/TerrainGenerator.h"

#include "voxel/world/VoxelWorld.h"

namespace Voxel {

void TerrainGenerator::Bind(VoxelWorld& world) {
    _world = &world;
    // These are copies: a later change to the definition does not reach them.
    minHeight = world.Definition().minHeight;
    maxHeight = world.Definition().maxHeight;
    waterLevel = world.Definition().waterLevel;
}

void TerrainGenerator::GetColumnBlock(int x0, int z0, std::span<HeightAndMoisture, ColumnsPerChunk> out) {
    for (int i = 0; i < ColumnsPerChunk; ++i)
        out[static_cast<std::size_t>(i)] = GetHeightAndMoisture(x0 + (i & ChunkMask), z0 + (i >> ChunkShift));
}

const WorldDefinition& TerrainGenerator::world() const { return _world->Definition(); }

}  // namespace Voxel
