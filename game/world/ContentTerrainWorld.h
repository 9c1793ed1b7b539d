#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/world/EarthTerrain.h"
#include "game/world/TerrainWorld.h"
#include "game/world/WorldRandom.h"

namespace Brickvale {

struct TreeRequest {
    glm::ivec3 Position;
    const TreeModel* Tree;
    float Choice;
};
struct PlantRequest {
    glm::ivec3 Position;
    VoxelTypeIndex Plant;
};

// The world side of the generator hook, built on the world content: column
// records from the generator's heights, biome choice, the world random, and
// the tree and plant requests kept for whoever places them.
class ContentTerrainWorld final : public TerrainWorld {
public:
    ContentTerrainWorld(const WorldContent& content, EarthTerrain& generator);

    const WorldContent& Content() const override { return _content; }
    int WaterLevel() const override { return _waterLevel; }
    int MinHeight() const override { return _content.Settings.MinHeight; }
    int MaxHeight() const override { return _content.Settings.MaxHeight; }
    bool PlantsEnabled() const override { return _content.Settings.PlantsEnabled; }
    const BiomeData* DefaultBiome() const override;
    void ColumnRecords(int x0, int z0, std::span<ColumnRecord, kChunkLayer> out) override;
    float Random(int x, int y, int z, std::uint32_t channel) const override { return _random.At(x, y, z, channel); }
    void RequestTree(glm::ivec3 position, const TreeModel& tree, float choice) override;
    void RequestPlant(glm::ivec3 position, VoxelTypeIndex plant) override;

    void SetWaterLevel(int level) { _waterLevel = level; }
    // Column records are kept per 16 × 16 area, since every chunk of a stack asks for the same ones.
    void SetColumnCache(bool enabled);
    // The record of one column, as the generator sees it.
    ColumnRecord Column(int x, int z);

    const std::vector<TreeRequest>& TreeRequests() const { return _trees; }
    const std::vector<PlantRequest>& PlantRequests() const { return _plants; }
    void ClearRequests();

private:
    using ColumnArea = std::array<ColumnRecord, kChunkLayer>;
    void ComputeColumns(int x0, int z0, std::span<ColumnRecord, kChunkLayer> out);

    const WorldContent& _content;
    EarthTerrain& _generator;
    WorldRandom _random;
    int _waterLevel;
    bool _cacheColumns = true;
    std::unordered_map<std::uint64_t, ColumnArea> _columnCache;
    std::vector<TreeRequest> _trees;
    std::vector<PlantRequest> _plants;
};

}  // namespace Brickvale
