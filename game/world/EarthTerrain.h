#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "game/world/Curve.h"
#include "game/world/PerlinNoise.h"
#include "voxel/types/VoxelTypeRegistry.h"
#include "voxel/world/TerrainGenerator.h"

namespace Brickvale {

struct WorldContent;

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
// scratch state in fields; the world never calls them concurrently.
class EarthTerrain final : public Voxel::TerrainGenerator {
public:
    // The band of continentalness that erosion shapes, and of erosion that
    // peaks shape; each is mapped onto 0..1 before the merge curve.
    static constexpr double kContinentalBandStart = 0.5096074;
    static constexpr double kContinentalBandWidth = 0.3903926;
    static constexpr double kContinentalBandEnd = 0.9;
    static constexpr double kErosionBandStart = 0.4104085;
    static constexpr double kErosionBandWidth = 0.21517223;
    static constexpr double kErosionBandEnd = 0.6255807;
    // Cells of this type index are open cave air below the surface.
    static constexpr Voxel::VoxelTypeId kCaveTypeIndex = 2;
    static constexpr float kMoisture = 0.4f;

    // Editor-set fields.
    const Voxel::VoxelType* waterVoxel = nullptr;
    const Voxel::VoxelType* shoreVoxel = nullptr;
    const Voxel::VoxelType* bedrockVoxel = nullptr;  // Used by terrain generator to set a hard limit in chunks at minimum height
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
    std::vector<Voxel::HeightMapInfo> heightChunkData;
    bool paintShore = false;

    // Takes the settings and curves of the content; its voxel types are
    // looked up by name in the registry they were registered with.
    void Configure(const WorldContent& content, const Voxel::VoxelTypeRegistry& types);

    void Initialize() override;
    Voxel::HeightAndMoisture GetHeightAndMoisture(double x, double z) override;
    void GetColumnBlock(int x0, int z0, std::span<Voxel::HeightAndMoisture, Voxel::ColumnsPerChunk> out) override;
    bool PaintChunk(Voxel::VoxelChunk& chunk) override;
    void SpawnOre(Voxel::VoxelChunk& chunk, const Voxel::VoxelType* ore, int px, int py, int pz, int veinSize, int minDepth,
                  glm::dvec3 veinPosition, int maxDepth);

    // The pieces of the height, open for tests and tools.
    TerrainNoise NoiseAt(double x, double z);
    // NoiseAt of the 16 × 16 columns from (x0, z0), octave by octave over all of them.
    void NoiseBlock(int x0, int z0, std::span<TerrainNoise, Voxel::ColumnsPerChunk> out);
    [[nodiscard]] int ShapeHeight(const TerrainNoise& noise) const;
    // ShapeHeight of a block's columns in one pass.
    void ShapeHeights(std::span<const TerrainNoise, Voxel::ColumnsPerChunk> noise, std::span<int, Voxel::ColumnsPerChunk> heights) const;
    // The whole height h in voxels before it becomes an altitude.
    int TerrainHeight(double x, double z) { return ShapeHeight(NoiseAt(x, z)); }

private:
    struct Column;
    [[nodiscard]] bool OctavesPrepared() const;
    void PrepareOctaveDraws();
    void PaintWater(Column& column, const Voxel::VoxelCell& water, bool plantsEnabled);
    void PaintSurface(Column& column, bool plantsEnabled);
    // Fills the column down to the bedrock limit; returns the lowest cave cell left open, or -1.
    // `emptyBelow`: every cell down there is known to be empty still.
    int PaintBelow(Column& column, int limit, const Voxel::VoxelCell& water, bool emptyBelow);
    void GrowCavePlant(const Column& column, int caveIndex, int chunkBottom);
    void PlaceOre(Voxel::VoxelChunk& chunk);

    // The integer generator is restarted for every column, so every column
    // draws the same pairs: they are drawn once per seed and octave count.
    std::vector<std::pair<std::int32_t, std::int32_t>> _octaveDraws;
    // Scratch of NoiseAt: the octaves' sample points and their noise, and the
    // lattice cells the last column's points fell in (the next column asked
    // is most often a neighbour, whose points fall in the same cells).
    std::vector<double> _pointX, _pointY, _pointNoise;
    PerlinPoints _columnNoise;
    struct OctaveScale {
        double c, d;  // the octave's draws
        double frequency, amplitude;
    };
    std::vector<OctaveScale> _octaveScales;  // octaves 1 and up
    double _amplitudeTotal = 0.0;
    std::int32_t _drawsSeed = 0;
    int _drawsOctaves = -1;
    float _drawsPersistance = 0.0f, _drawsLacunarity = 0.0f;
    std::vector<std::uint32_t> _biomeGeneration;  // generation in which each biome was last used
};

}  // namespace Brickvale
