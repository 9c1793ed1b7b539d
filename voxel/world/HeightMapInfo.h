#pragma once

namespace Voxel {

struct BiomeDefinition;

// What the world knows about one map column, cached per column.
struct HeightMapInfo {
    float moisture = 0.0f;
    float altitude = 0.0f;  // 0..1 of the world's maximum height, as the generator answered
    int groundLevel = 0;    // height of the surface voxel
    const BiomeDefinition* biome = nullptr;
};

struct HeightAndMoisture {
    float altitude = 0.0f;  // 0..1 of maxHeight
    float moisture = 0.0f;
};

}  // namespace Voxel
