#pragma once
#include "game/world/WorldContent.h"

namespace Brickvale {

// The first biome whose altitude and moisture ranges hold the column, or null.
const BiomeData* SelectBiome(const WorldContent& content, float altitude, float moisture);
// The column's ground level from its altitude (a fraction of maxHeight),
// kept within the world's height range.
int GroundLevelFromAltitude(float altitude, int minHeight, int maxHeight);

}  // namespace Brickvale
