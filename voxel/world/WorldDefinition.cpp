/*
 * Picks content by weighted chance and finds a biome by scanning zones in list order; the results
 * are pointers that callers must check for null.
 */
#include "voxel/world/WorldDefinition.h"

namespace Voxel {
namespace {
template <typename Entry, typename Get>
auto Choose(const std::vector<Entry>& entries, float r, Get get) -> decltype(get(entries.front())) {
    if (entries.empty()) return nullptr;
    float total = 0.0f;
    for (const auto& e : entries) total += e.probability;
    // Shares that sum to zero yield the first entry, not null.
    if (total <= 0.0f) return get(entries.front());
    float acc = 0.0f;
    // Scaling by the total means shares need not sum to 1: with shares 1 and 3, r = 0.5 gives
    // target 2, which passes 1 and picks the second.
    const float target = r * total;
    for (const auto& e : entries) {
        acc += e.probability;
        // The strict comparison keeps a zero-share entry from being picked when r is 0.
        if (target < acc) return get(e);
    }
    // Reached if r is 1 or rounding lifts target to the full sum.
    return get(entries.back());
}
}  // namespace

const TreeDefinition* BiomeDefinition::ChooseTree(float r) const {
    return Choose(trees, r, [](const BiomeTree& t) { return t.tree; });
}
const VoxelType* BiomeDefinition::ChoosePlant(float r) const {
    return Choose(vegetation, r, [](const BiomePlant& p) { return p.plant; });
}
const VoxelType* BiomeDefinition::ChooseUnderwaterPlant(float r) const {
    return Choose(underwaterVegetation, r, [](const BiomePlant& p) { return p.plant; });
}

const BiomeDefinition* WorldDefinition::BiomeFor(float altitude, float moisture) const {
    for (const auto& biome : biomes) {
        for (const auto& zone : biome.zones) {
            // Both ends are inclusive, so on an edge shared by two biomes the earlier one wins.
            if (altitude >= zone.altitudeMin && altitude <= zone.altitudeMax && moisture >= zone.moistureMin &&
                moisture <= zone.moistureMax)
                return &biome;
        }
    }
    // Null if defaultBiome is not a valid index.
    return DefaultBiome();
}

}  // namespace Voxel
