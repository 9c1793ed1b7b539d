#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/world/Curve.h"
#include "game/world/TerrainWorld.h"

namespace Brickvale {

// Where a column's height comes from before the curves shape it: the three
// octave sums, each divided by the total amplitude.
struct TerrainNoise {
    double Continental = 0.0;
    double Erosion = 0.0;
    double Peaks = 0.0;
};

// The game's terrain generator: heights from octaves of 2D Perlin noise shaped
// by four curves; chunks painted with water, shore, the biome's top and dirt
// voxels, one bedrock floor, trees, plants and ore veins. Its hooks keep
// scratch state in fields, so the world must never call them concurrently.
class EarthTerrain {
public:
    // The band of continentalness that erosion shapes, and of erosion that
    // peaks shape; each is mapped onto 0..1 before the merge curve.
    static constexpr double kContinentalBandStart = 0.5096074;
    static constexpr double kContinentalBandWidth = 0.3903926;
    static constexpr double kContinentalBandEnd = 0.9;
    static constexpr double kErosionBandStart = 0.4104085;
    static constexpr double kErosionBandWidth = 0.21517223;
    static constexpr double kErosionBandEnd = 0.6255807;
    // Cells of this type index are left open below the surface (cave air).
    static constexpr VoxelTypeIndex kCaveTypeIndex = 2;
    static constexpr float kMoisture = 0.4f;

    // Editor-set fields.
    VoxelTypeIndex waterVoxel = 0;
    std::optional<VoxelTypeIndex> shoreVoxel;
    std::optional<VoxelTypeIndex> bedrockVoxel;
    bool AddOre = true;
    int Octaves = 4;
    float Persistance = 0.5f;
    float Lacunarity = 2.0f;
    Curve Continentalness;
    Curve Erosion;
    Curve PeaksAndValleys;
    Curve MergeTerrain;
    std::int32_t Seed = 0;

    // Working state.
    std::vector<glm::dvec2> OctaveOffsets;
    int generation = 0;
    std::vector<ColumnRecord> heightChunkData;
    bool paintShore = false;

    // Takes every field from the world's content.
    void Configure(const WorldContent& content);

    void Initialise(TerrainWorld& world);
    // (altitude as a fraction of maxHeight, moisture) of column (x, z).
    std::pair<float, float> HeightAndMoisture(int x, int z);
    // Fills the chunk; true when any column was painted. Sets AboveSurface.
    bool PaintChunk(TerrainChunk& chunk);
    void SpawnOre(TerrainChunk& chunk, VoxelTypeIndex ore, int px, int py, int pz, int veinSize, int minDepth,
                  glm::ivec3 veinPosition, int maxDepth);

    // The pieces of the height, open for tests and tools.
    TerrainNoise NoiseAt(int x, int z);
    [[nodiscard]] int ShapeHeight(const TerrainNoise& noise) const;
    // The whole height h in voxels before it becomes an altitude.
    int TerrainHeight(int x, int z) { return ShapeHeight(NoiseAt(x, z)); }

    [[nodiscard]] int PlantsPlaced() const { return _plantsPlaced; }

private:
    void PrepareOctaveDraws();
    void SetWater(Voxel& voxel) const;
    void PlaceOre(TerrainChunk& chunk, const std::vector<bool>& biomeUsed);
    [[nodiscard]] bool IsBedrockType(VoxelTypeIndex type) const;

    TerrainWorld* _world = nullptr;
    std::uint8_t _waterHeight = 15;
    // The integer generator is restarted for every column, so every column
    // draws the same pairs: they are drawn once per seed and octave count.
    std::vector<std::pair<std::int32_t, std::int32_t>> _octaveDraws;
    std::optional<std::pair<std::int32_t, int>> _drawsFor;
    std::vector<bool> _biomeUsed;
    int _plantsPlaced = 0;
};

}  // namespace Brickvale
