/*
 * Turns the generator's altitude and moisture into column records and queues tree and plant
 * requests until they are cleared. Whole areas go through a cache keyed by their corner, while
 * Column asks the generator afresh. Content and generator are held by reference and must outlive
 * this object.
 */
#include "game/world/ContentTerrainWorld.h"

#include "game/world/BiomeSelection.h"

namespace Brickvale {

// The seed and water level are read once here; a later change to the generator's Seed does not
// reach _random.
ContentTerrainWorld::ContentTerrainWorld(const WorldContent& content, EarthTerrain& generator)
    : _content(content),
      _generator(generator),
      _random(static_cast<std::uint32_t>(generator.Seed)),
      _waterLevel(content.Settings.WaterLevel) {}

const BiomeData* ContentTerrainWorld::DefaultBiome() const {
    const auto& index = _content.Settings.DefaultBiome;
    return index ? &_content.Biomes[*index] : nullptr;
}

void ContentTerrainWorld::SetColumnCache(bool enabled) {
    _cacheColumns = enabled;
    // Cleared in both cases, so passing true also drops records made with earlier generator
    // settings.
    _columnCache.clear();
}

void ContentTerrainWorld::ComputeColumns(int x0, int z0, std::span<ColumnRecord, kChunkLayer> out) {
    for (int i = 0; i < kChunkLayer; ++i) {
        // x runs fastest: in a 16-wide area, i = 17 is the column at x0 + 1, z0 + 1.
        const auto [altitude, moisture] = _generator.HeightAndMoisture(x0 + i % kChunkSize, z0 + i / kChunkSize);
        ColumnRecord& record = out[static_cast<std::size_t>(i)];
        record.GroundLevel = GroundLevelFromAltitude(altitude, MinHeight(), MaxHeight());
        record.Moisture = moisture;
        record.Biome = SelectBiome(_content, altitude, moisture);
    }
}

void ContentTerrainWorld::ColumnRecords(int x0, int z0, std::span<ColumnRecord, kChunkLayer> out) {
    if (!_cacheColumns) {
        ComputeColumns(x0, z0, out);
        return;
    }
    // Going through 32 bits keeps a negative z0 from spreading its sign over the x half: (1, -1)
    // gives 0x00000001FFFFFFFF.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x0)) << 32) |
                              static_cast<std::uint32_t>(z0);
    auto it = _columnCache.find(key);
    if (it == _columnCache.end()) {
        it = _columnCache.emplace(key, ColumnArea{}).first;
        ComputeColumns(x0, z0, it->second);
    }
    std::copy(it->second.begin(), it->second.end(), out.begin());
}

ColumnRecord ContentTerrainWorld::Column(int x, int z) {
    const auto [altitude, moisture] = _generator.HeightAndMoisture(x, z);
    return {GroundLevelFromAltitude(altitude, MinHeight(), MaxHeight()), moisture, SelectBiome(_content, altitude, moisture)};
}

void ContentTerrainWorld::RequestTree(glm::ivec3 position, const TreeModel& tree, float choice) {
    // Only the tree's address is kept, so the model must outlive the request.
    _trees.push_back({position, &tree, choice});
}

void ContentTerrainWorld::RequestPlant(glm::ivec3 position, VoxelTypeIndex plant) {
    if (!PlantsEnabled()) return;
    _plants.push_back({position, plant});
}

void ContentTerrainWorld::ClearRequests() {
    _trees.clear();
    _plants.clear();
}

}  // namespace Brickvale
