/*
 * Maps a column's altitude and moisture to a biome and a whole block height.
 */
#include "game/world/BiomeSelection.h"

#include <algorithm>
#include <cmath>

namespace Brickvale {

const BiomeData* SelectBiome(const WorldContent& content, float altitude, float moisture) {
    for (const BiomeData& biome : content.Biomes) {
        // Minimums are inclusive and maximums exclusive: with altitude ranges 0 to 0.3 and 0.3 to
        // 1, 0.3 falls in the second.
        if (altitude >= biome.AltitudeMin && altitude < biome.AltitudeMax && moisture >= biome.MoistureMin &&
            moisture < biome.MoistureMax) {
            return &biome;
        }
    }
    return nullptr;
}

int GroundLevelFromAltitude(float altitude, int minHeight, int maxHeight) {
    // Rounded, because h / maxHeight · maxHeight may land just under h.
    const auto level = static_cast<int>(std::lround(static_cast<double>(altitude) * maxHeight));
    // std::clamp needs minHeight to be no greater than maxHeight.
    return std::clamp(level, minHeight, maxHeight);
}

}  // namespace Brickvale
