#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "voxel/model/ModelDefinition.h"
#include "voxel/types/VoxelType.h"

namespace Voxel {

// A tree is a small model stamped with its cell (0, 0, 0) on the ground cell
// above the surface voxel; it may reach into neighbouring chunks.
struct TreeDefinition {
    std::string Name;
    ModelDefinition Model;
    glm::ivec3 Root{0, 0, 0};  // model cell that sits on the ground
};

struct BiomeTree {
    const TreeDefinition* tree = nullptr;
    float probability = 1.0f;  // share among the biome's trees
};

struct BiomePlant {
    const VoxelType* plant = nullptr;
    float probability = 1.0f;
};

struct BiomeOre {
    const VoxelType* ore = nullptr;
    float probabilityMin = 0.0f, probabilityMax = 1.0f;
    int depthMin = 1, depthMax = 100;
    int veinMinSize = 2, veinMaxSize = 6;
    int veinsCountMin = 1, veinsCountMax = 2;
};

// Where a biome applies: altitude (0..1 of the maximum height) and moisture.
struct BiomeZone {
    float altitudeMin = 0.0f, altitudeMax = 1.0f;
    float moistureMin = 0.0f, moistureMax = 1.0f;
};

struct BiomeDefinition {
    std::string Name;
    std::vector<BiomeZone> zones;
    const VoxelType* voxelTop = nullptr;
    const VoxelType* voxelDirt = nullptr;
    float treeDensity = 0.0f;
    std::vector<BiomeTree> trees;
    float vegetationDensity = 0.0f;
    std::vector<BiomePlant> vegetation;
    float underwaterVegetationDensity = 0.0f;
    std::vector<BiomePlant> underwaterVegetation;
    std::vector<BiomeOre> ores;

    // Picks an entry from r in [0, 1) by the entries' shares.
    [[nodiscard]] const TreeDefinition* ChooseTree(float r) const;
    [[nodiscard]] const VoxelType* ChoosePlant(float r) const;
    [[nodiscard]] const VoxelType* ChooseUnderwaterPlant(float r) const;
};

// Everything that defines a world's content. The voxel types themselves live
// in the world's registry; biomes refer to them by pointer.
struct WorldDefinition {
    std::string Name = "World";
    int Seed = 0;
    int minHeight = -32;   // lowest terrain cell (the bedrock floor)
    int maxHeight = 128;   // altitude 1 maps to this height
    int waterLevel = 20;
    bool enableTrees = true;
    bool enableVegetation = true;
    std::vector<BiomeDefinition> biomes;
    int defaultBiome = -1;  // index into biomes, -1 none
    std::vector<TreeDefinition> trees;

    [[nodiscard]] const BiomeDefinition* DefaultBiome() const {
        return defaultBiome >= 0 && defaultBiome < static_cast<int>(biomes.size()) ? &biomes[static_cast<std::size_t>(defaultBiome)]
                                                                                    : nullptr;
    }
    // First biome whose zone holds the altitude and moisture; else the default.
    [[nodiscard]] const BiomeDefinition* BiomeFor(float altitude, float moisture) const;
};

}  // namespace Voxel
