/*
 * Builds a small world from code alone: it registers block types, describes one tree and one
 * biome, and supplies the generator that paints chunks from a sine-based height. The generator
 * finds its types by name in Initialize, so the content must be registered before that runs.
 * Painting gets its column records from the world, which may call the height hook on the way, then
 * writes the cells and passes trees and plants on as requests. The three hooks share one counter
 * that makes a hook throw if another is still running.
 */
#include "voxel/world/SampleTerrain.h"

#include <cmath>
#include <stdexcept>

namespace Voxel {
namespace {

// Leaves shape, render type and opacity at their defaults, so the result is a solid full cube with
// the same layer on all six faces. Returns whatever Register returns, which is null once the
// registry is frozen.
const VoxelType* Block(VoxelWorld& w, const std::string& name, Color32 tint, std::uint16_t layer, int hardness) {
    VoxelType t;
    t.Name = name;
    t.TintColor = tint;
    t.Textures.fill(layer);
    t.Hardness = hardness;
    return w.Types().Register(std::move(t));
}

// Turns a lattice point into a repeatable value from 0 up to but not including 1. The arithmetic
// is unsigned so that it may wrap, and the 24 bits kept fit a float exactly: the largest result is
// 16777215 / 16777216.
float Hash3(int x, int y, int z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Smooth value noise for the caves.
float CaveNoise(double x, double y, double z) {
    const double s = 1.0 / 9.0;
    // Lattice points lie 9 cells apart sideways but only 9 / 1.6, about 5.6, in height, which
    // makes the caves flatter than they are wide.
    const double fx = x * s, fy = y * s * 1.6, fz = z * s;
    const int ix = FloorToInt(fx), iy = FloorToInt(fy), iz = FloorToInt(fz);
    const float tx = static_cast<float>(fx - ix), ty = static_cast<float>(fy - iy), tz = static_cast<float>(fz - iz);
    // The weight 3t² - 2t³ has no slope at either end, so the noise shows no creases where lattice
    // cells meet; t = 0.25 gives about 0.16.
    auto lerp = [](float a, float b, float t) { return a + (b - a) * (t * t * (3 - 2 * t)); };
    float c[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d) c[a][b][d] = Hash3(ix + a, iy + b, iz + d);
    // The eight corners are blended along x, then y, then z, so the result stays within the range
    // of the corner values.
    const float x00 = lerp(c[0][0][0], c[1][0][0], tx), x10 = lerp(c[0][1][0], c[1][1][0], tx);
    const float x01 = lerp(c[0][0][1], c[1][0][1], tx), x11 = lerp(c[0][1][1], c[1][1][1], tx);
    return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

// Raises the count for as long as a hook runs and throws if it was not zero before. It holds a
// reference, so PaintChunk can lower the same count by hand around its call back into the world.
struct BusyGuard {
    int& n;
    explicit BusyGuard(int& count) : n(count) {
        if (++n != 1) throw std::logic_error("terrain generator hooks overlapped");
    }
    ~BusyGuard() { --n; }
};

}  // namespace

void AddSampleContent(VoxelWorld& w) {
    const VoxelType* grass = Block(w, "Grass", MakeColor(110, 190, 80), 0, 60);
    const VoxelType* dirt = Block(w, "Dirt", MakeColor(135, 95, 60), 1, 60);
    Block(w, "Stone", MakeColor(128, 128, 128), 2, 150);
    Block(w, "Sand", MakeColor(225, 210, 150), 3, 40);
    const VoxelType* wood = Block(w, "Wood", MakeColor(120, 85, 50), 4, 120);
    {
        VoxelType t;
        t.Name = "Bedrock";
        t.TintColor = MakeColor(40, 40, 45);
        t.Textures.fill(5);
        t.IsBedrock = true;
        t.Hardness = 0;
        w.Types().Register(std::move(t));
    }
    {
        VoxelType t;
        t.Name = "Water";
        t.RenderType = RenderType::Water;
        t.Opacity = OpacityWater;
        t.TintColor = MakeColor(50, 110, 200, 160);
        t.Textures.fill(6);
        t.diveColor = {0.1f, 0.3f, 0.6f, 0.6f};
        w.Types().Register(std::move(t));
    }
    const VoxelType* leaves = nullptr;
    {
        VoxelType t;
        t.Name = "Leaves";
        t.RenderType = RenderType::Cutout;
        t.Opacity = 3;
        t.TintColor = MakeColor(70, 150, 60);
        t.Textures.fill(7);
        t.Hardness = 20;
        t.IsVegetation = true;
        leaves = w.Types().Register(std::move(t));
    }
    {
        VoxelType t;
        t.Name = "Glass";
        t.RenderType = RenderType::Cutout;
        t.Opacity = 3;
        t.TintColor = MakeColor(220, 240, 255, 120);
        t.Textures.fill(8);
        t.Hardness = 10;
        w.Types().Register(std::move(t));
    }
    const VoxelType* tallGrass = nullptr;
    {
        VoxelType t;
        t.Name = "Tall Grass";
        t.RenderType = RenderType::CrossedPlant;
        t.Opacity = 3;
        t.TintColor = MakeColor(100, 180, 70);
        t.Textures.fill(9);
        t.Hardness = 0;
        t.IsVegetation = true;
        tallGrass = w.Types().Register(std::move(t));
    }
    {
        VoxelType t;
        t.Name = "Torch";
        t.RenderType = RenderType::CrossedPlant;
        t.Opacity = 3;
        t.LightEmission = 14;
        t.Textures.fill(10);
        t.Hardness = 0;
        w.Types().Register(std::move(t));
    }

    for (const VoxelShape shape : {VoxelShape::HalfBottom, VoxelShape::HalfTop}) {
        VoxelType t;
        t.Name = shape == VoxelShape::HalfBottom ? "Stone Slab" : "Stone Slab Top";
        t.Shape = shape;
        t.TintColor = MakeColor(140, 140, 140);
        t.Textures.fill(2);
        t.Hardness = 100;
        w.Types().Register(std::move(t));
    }
    {
        VoxelType t;
        t.Name = "Sea Grass";
        t.RenderType = RenderType::CrossedPlant;
        t.Opacity = 3;
        t.TintColor = MakeColor(60, 150, 90);
        t.Textures.fill(9);
        t.Hardness = 0;
        t.IsVegetation = true;
        w.Types().Register(std::move(t));
    }
    {
        VoxelType t;
        t.Name = "Cave Air";
        t.RenderType = RenderType::Invisible;
        t.Opacity = 0;
        t.Hardness = 0;
        w.Types().Register(std::move(t));
    }

    WorldDefinition& def = w.Definition();
    def.trees.clear();
    TreeDefinition oak;
    oak.Name = "Oak";
    oak.Model.sizeX = 5;
    oak.Model.sizeY = 6;
    oak.Model.sizeZ = 5;
    // The foot of the trunk: the middle of the 5 × 5 base, in the lowest layer.
    oak.Root = {2, 0, 2};
    for (int y = 0; y < 6; ++y)
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x) {
                const bool trunk = x == 2 && z == 2 && y < 5;
                // Layers 3 and 4 are the full 5 × 5 without its four corners, whose distance is 4,
                // and without the trunk: 20 leaves each. Layer 5 is a plus of 5 leaves, since the
                // trunk ends at layer 4.
                const bool crown = y >= 3 && std::abs(x - 2) + std::abs(z - 2) <= (y == 5 ? 1 : 3) && !trunk;
                if (trunk) oak.Model.bits.push_back({oak.Model.IndexOf(x, y, z), wood, White, 0});
                else if (crown) oak.Model.bits.push_back({oak.Model.IndexOf(x, y, z), leaves, White, 0});
            }
    def.trees.push_back(std::move(oak));

    def.biomes.clear();
    BiomeDefinition meadow;
    meadow.Name = "Meadow";
    meadow.zones.push_back({});
    meadow.voxelTop = grass;
    meadow.voxelDirt = dirt;
    meadow.treeDensity = 0.01f;
    // The biome keeps the tree's address inside def.trees, so the tree has to be stored there
    // first.
    meadow.trees.push_back({&def.trees.front(), 1.0f});
    meadow.vegetationDensity = 0.08f;
    meadow.vegetation.push_back({tallGrass, 1.0f});
    def.biomes.push_back(std::move(meadow));
    def.defaultBiome = 0;
}

std::unique_ptr<VoxelWorld> MakeSampleWorld(const std::string& name, WorldOptions options) {
    WorldDefinition def;
    def.Name = name;
    def.Seed = 7;
    def.minHeight = -16;
    def.maxHeight = 64;
    def.waterLevel = 20;
    auto world = std::make_unique<VoxelWorld>(std::move(def), options);
    AddSampleContent(*world);
    world->SetGenerator(std::make_shared<SampleTerrainGenerator>());
    return world;
}

void SampleTerrainGenerator::Initialize() {
    BusyGuard guard(_busy);
    // A name that is not registered leaves null, which PaintChunk allows for: stone and water
    // cells then stay empty, and the bedrock layer is painted like the ground above it.
    _stone = env().Types().Find("Stone");
    _water = env().Types().Find("Water");
    _bedrock = env().Types().Find("Bedrock");
}

HeightAndMoisture SampleTerrainGenerator::GetHeightAndMoisture(double x, double z) {
    BusyGuard guard(_busy);
    // The weights 0.6 and 0.4 add up to 1, so the height stays within hillHeight of baseHeight: 12
    // to 36 by default, which puts the hollows under the sample water level of 20.
    const double h = baseHeight + hillHeight * (0.6 * std::sin(x * 0.045) * std::cos(z * 0.038) + 0.4 * std::sin((x + z) * 0.11));
    return {static_cast<float>(h / maxHeight), 0.4f};
}

bool SampleTerrainGenerator::PaintChunk(VoxelChunk& chunk) {
    BusyGuard guard(_busy);
    ++paintedChunks;
    const glm::ivec3 min = chunk.MinCell();
    // Compares the chunk's top cell. With a minimum height of -16, a chunk starting at -32 ends at
    // -17 and is skipped, while the one starting at -16 is painted.
    if (min.y + ChunkMask < minHeight) {
        chunk.SetAboveSurface(false);
        return false;
    }
    std::array<HeightMapInfo, ColumnsPerChunk> columns;
    // Our own hook is called back through the world: release the guard meanwhile.
    --_busy;
    env().GetHeightMapInfo(min.x, min.z, columns);
    ++_busy;
    bool painted = false;
    bool above = false;
    ChunkVoxels& voxels = chunk.EditVoxels();
    for (int i = 0; i < ColumnsPerChunk; ++i) {
        const HeightMapInfo& col = columns[static_cast<std::size_t>(i)];
        const BiomeDefinition* biome = col.biome ? col.biome : world().DefaultBiome();
        if (!biome) continue;
        // Columns run along x first: i = 37 is x offset 5, z offset 2. Each layer up adds 256 to
        // the cell index, so that column's cell in layer 3 is 805.
        const int wx = min.x + (i & ChunkMask), wz = min.z + (i >> ChunkShift);
        const int g = col.groundLevel;
        // One column whose ground lies below the chunk's top cell is enough, even if water fills
        // the space.
        if (min.y + ChunkMask > g) above = true;
        for (int ly = 0; ly < ChunkSize; ++ly) {
            const int y = min.y + ly;
            const int index = i + ColumnsPerChunk * ly;
            if (y < minHeight) continue;
            VoxelCell cell;
            // Tested before ground and water, so the lowest layer is bedrock whatever the column's
            // height.
            if (y == minHeight && _bedrock) {
                cell = {_bedrock->Index, OpacitySolid, 0, _bedrock->TintColor};
            } else if (y > g) {
                if (y > waterLevel || !_water) continue;
                cell = {_water->Index, OpacityWater, WaterLevelFull, _water->TintColor};
            } else {
                // The top three ground layers, g to g - 2, and the lowest two of the world are not
                // carved, so a column keeps its surface above a cave.
                if (caves && y < g - 2 && y > minHeight + 1 && CaveNoise(wx, y, wz) > 0.68f) continue;
                // With g = 30, cell 30 gets the biome's top block, 27 to 29 its dirt and 26
                // downwards stone. Ground below the water level has dirt on top as well.
                const VoxelType* t = y == g ? (g >= waterLevel ? biome->voxelTop : biome->voxelDirt)
                                            : (y > g - 4 ? biome->voxelDirt : _stone);
                if (!t) continue;
                cell = {t->Index, OpacitySolid, 0, White};
            }
            voxels.Set(index, cell);
            painted = true;
        }
        // Trees and grass on dry ground inside this chunk.
        if (g >= min.y && g <= min.y + ChunkMask && g > waterLevel && (!caves || voxels.Get(i + ColumnsPerChunk * (g - min.y)).HasContent())) {
            // Only the chunk holding the surface cell gets here, so chunks stacked on the same
            // column do not each plant it.
            const glm::dvec3 ground{wx, g, wz};
            const float r = env().Random().Value(ground);
            // One draw decides both whether something grows and which kind. In the meadow a draw
            // below 0.01 asks for a tree, and dividing by the density stretches it back to 0..1,
            // so 0.004 chooses with 0.4.
            if (biome->treeDensity > 0 && r < biome->treeDensity && !biome->trees.empty()) {
                env().RequestTreeCreation(ground, biome->ChooseTree(r / biome->treeDensity));
            } else if (r < biome->vegetationDensity && !biome->vegetation.empty()) {
                // Trees have already taken the draws below 0.01, so meadow plants get those from
                // 0.01 to 0.08. A plant goes into the cell above the surface, while a tree is
                // requested at the surface cell itself.
                env().RequestVegetationCreation(ground + glm::dvec3(0, 1, 0), biome->ChoosePlant(r / biome->vegetationDensity));
            }
        }
    }
    chunk.SetAboveSurface(above);
    // False when no cell was written, as for a chunk wholly above ground and water.
    return painted;
}

}  // namespace Voxel
