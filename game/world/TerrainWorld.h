#pragma once
#include <span>

#include "game/world/TerrainChunk.h"

namespace Brickvale {

// What the terrain generator uses of the voxel world while it paints.
class TerrainWorld {
public:
    virtual ~TerrainWorld() = default;

    [[nodiscard]] virtual const WorldContent& Content() const = 0;
    [[nodiscard]] virtual int WaterLevel() const = 0;
    [[nodiscard]] virtual int MinHeight() const = 0;
    [[nodiscard]] virtual int MaxHeight() const = 0;
    [[nodiscard]] virtual bool PlantsEnabled() const = 0;
    [[nodiscard]] virtual const BiomeData* DefaultBiome() const = 0;
    // The 16 × 16 column records whose first column is (x0, z0), in column order.
    virtual void ColumnRecords(int x0, int z0, std::span<ColumnRecord, kChunkLayer> out) = 0;
    // Uniform in [0, 1), fixed per world cell and channel.
    [[nodiscard]] virtual float Random(int x, int y, int z, std::uint32_t channel = 0) const = 0;
    virtual void RequestTree(glm::ivec3 position, const TreeModel& tree, float choice) = 0;
    // A plant that belongs in a neighbouring chunk (or anywhere the engine places it).
    virtual void RequestPlant(glm::ivec3 position, VoxelTypeIndex plant) = 0;
};

}  // namespace Brickvale
