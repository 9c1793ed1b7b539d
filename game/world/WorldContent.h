#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/world/Curve.h"

namespace Brickvale {

// Index into WorldContent::VoxelTypes; 0 is the empty voxel.
using VoxelTypeIndex = std::uint16_t;

enum class VoxelRenderType : std::uint8_t { Empty, Opaque, Cutout, Water, CrossedPlant, Outline };
enum class VoxelShape : std::uint8_t { Full, HalfBottom, HalfTop };

// How one face is drawn: block textures are painted by code from a pattern
// and two colours.
enum class FacePattern : std::uint8_t {
    Noise, Sand, Grain, Rings, Planks, Speckles, GrassTop, GrassSide, Bricks, Cobble, Leaves, Plant, Flower, Water, Glass, Plain,
    Layers, Wool, Slab, Cactus
};
struct FaceLook {
    FacePattern Pattern = FacePattern::Noise;
    std::uint32_t Base = 0x808080u;    // 0xRRGGBB
    std::uint32_t Accent = 0x404040u;  // ore flecks, grass fringe, blossom
};
struct VoxelLook {
    FaceLook Top, Side, Bottom;
};

struct VoxelTypeData {
    std::string Name;
    VoxelRenderType RenderType = VoxelRenderType::Opaque;
    VoxelShape Shape = VoxelShape::Full;
    std::uint8_t Opacity = 15;      // 15 solid, 2 water, below for see-through cells
    std::uint8_t WaterHeight = 0;   // flags byte given to painted water (0..15)
    std::optional<VoxelLook> Look;  // none: drawn without a texture (cave air, outlines copy their block)
    std::uint32_t Tint = 0xFFFFFFFFu;
    int Hardness = 100;             // hit points; 0 breaks at the first hit
    std::vector<std::string> footfalls;
    std::string jumpSound;
    std::string landingSound;
    std::optional<std::uint32_t> diveColor;
    bool ForAutoBuilding = false;
    std::string ReplacementType;    // outline types: the real block that fills them
    bool IsBedrock = false;
    bool IsVegetation = false;
    std::string promotesTo;
    bool allowUpsideDownVoxel = false;
    std::string upsideDownVoxel;
    bool isUpsideDown = false;
};

struct OreEntry {
    std::optional<VoxelTypeIndex> Ore;  // an entry without an ore is skipped
    float probabilityMin = 0.0f;
    float probabilityMax = 1.0f;
    int veinsCountMin = 0;
    int veinsCountMax = 0;
    int veinMinSize = 1;
    int veinMaxSize = 1;
    int depthMin = 0;
    int depthMax = 0;
};

struct TreeModel {
    std::string Name;
    VoxelTypeIndex Trunk = 0;
    std::optional<VoxelTypeIndex> Leaves;
    int TrunkHeightMin = 1;
    int TrunkHeightMax = 1;
    enum class Canopy : std::uint8_t { None, Round, Cone } CanopyShape = Canopy::None;
    int CanopyRadius = 0;
};

struct BiomeData {
    std::string Name;
    // Picked when altitudeMin <= altitude < altitudeMax and likewise for moisture.
    float AltitudeMin = 0.0f, AltitudeMax = 1.0f;
    float MoistureMin = 0.0f, MoistureMax = 1.0f;
    VoxelTypeIndex Top = 0;
    VoxelTypeIndex Dirt = 0;
    float TreeDensity = 0.0f;
    std::vector<std::size_t> Trees;  // indices into WorldContent::Trees
    float PlantDensity = 0.0f;
    std::vector<VoxelTypeIndex> Plants;
    float UnderwaterPlantDensity = 0.0f;
    std::vector<VoxelTypeIndex> UnderwaterPlants;
    std::vector<OreEntry> Ores;
};

struct TerrainCurves {
    Curve Continentalness;
    Curve Erosion;
    Curve PeaksAndValleys;
    Curve MergeTerrain;
};

struct WorldSettings {
    std::int32_t Seed = 0;
    int WaterLevel = 0;
    int MinHeight = 0;
    int MaxHeight = 128;
    int Octaves = 4;
    float Persistance = 0.5f;
    float Lacunarity = 2.0f;
    bool AddOre = true;
    bool PlantsEnabled = true;
    VoxelTypeIndex WaterVoxel = 0;
    std::optional<VoxelTypeIndex> ShoreVoxel;
    std::optional<VoxelTypeIndex> BedrockVoxel;
    std::optional<std::size_t> DefaultBiome;
};

// Everything under content/world, read and checked together.
struct WorldContent {
    std::vector<VoxelTypeData> VoxelTypes;  // [0] is the empty voxel
    std::vector<TreeModel> Trees;
    std::vector<BiomeData> Biomes;
    TerrainCurves Curves;
    WorldSettings Settings;

    [[nodiscard]] std::optional<VoxelTypeIndex> FindVoxelType(std::string_view name) const;
    [[nodiscard]] const VoxelTypeData& Type(VoxelTypeIndex index) const { return VoxelTypes[index]; }
};

// Reads content/world (or the given folder). Throws ContentError naming the
// file, the field and the reason when anything is missing or wrong.
WorldContent LoadWorldContent(const std::filesystem::path& folder);
std::filesystem::path DefaultWorldContentFolder();

}  // namespace Brickvale
