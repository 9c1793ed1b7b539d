/*
 * Builds terrain heights from summed Perlin octaves and paints chunks of voxels to match.
 * Configure copies the settings, Initialize swaps in the registered voxel types and prepares the
 * octave tables, and column queries then run noise through the curves. PaintChunk fetches height
 * and biome records for its columns, paints each from the top down and places ore last. Painting
 * and ore share heightChunkData, the generation counter and the per-biome stamps, and NoiseAt
 * reuses its point buffers, so concurrent calls on one instance would overwrite each other's
 * state.
 */
#include "game/world/EarthTerrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "game/world/Lanes.h"
#include "game/world/PerlinNoise.h"
#include "game/world/SeededRandom.h"
#include "game/world/WorldContent.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {

using Voxel::ColumnsPerChunk;
using Voxel::VoxelCell;
using Voxel::VoxelType;

constexpr int kLayer = ColumnsPerChunk;                           // 256 cells per layer
constexpr int kTopLayerEnd = Voxel::ChunkVolume - kLayer - 1;     // 3839: the last index below the top layer

VoxelCell Solid(const VoxelType& type) { return VoxelCell{type.Index, Voxel::OpacitySolid, 0, type.TintColor}; }

}  // namespace

// Run this before Initialize, which replaces the three voxel pointers set here with the registered
// ones and builds the octave tables from these settings.
void EarthTerrain::Configure(const WorldContent& content, const Voxel::VoxelTypeRegistry& types) {
    const WorldSettings& s = content.Settings;
    // Goes from the content's index to a name and from the name to the registry's type. An unset
    // index gives null, which later switches off that voxel's painting.
    auto byName = [&](std::optional<VoxelTypeIndex> index) -> const VoxelType* {
        return index ? types.Find(content.Type(*index).Name) : nullptr;
    };
    waterVoxel = byName(s.WaterVoxel);
    shoreVoxel = byName(s.ShoreVoxel);
    bedrockVoxel = byName(s.BedrockVoxel);
    AddOre = s.AddOre;
    Octaves = s.Octaves;
    Persistance = s.Persistance;
    Lacunarity = s.Lacunarity;
    Seed = s.Seed;
    Continentalness = content.Curves.Continentalness;
    Erosion = content.Curves.Erosion;
    PeaksAndValleys = content.Curves.PeaksAndValleys;
    MergeTerrain = content.Curves.MergeTerrain;
}

void EarthTerrain::Initialize() {
    paintShore = shoreVoxel != nullptr;
    if (heightChunkData.size() != ColumnsPerChunk) heightChunkData.assign(ColumnsPerChunk, Voxel::HeightMapInfo{});
    auto& types = env().Types();
    // Registering an already known name hands back the registered type.
    if (shoreVoxel) shoreVoxel = types.Register(*shoreVoxel);
    if (waterVoxel) waterVoxel = types.Register(*waterVoxel);
    if (bedrockVoxel) bedrockVoxel = types.Register(*bedrockVoxel);
    paintShore = shoreVoxel != nullptr;
    if (!waterVoxel) Engine::Log::error("Terrain generator has no water voxel: oceans stay empty");
    // One stamp per biome. PaintChunk sets it to the current generation when a column of that
    // biome is painted, and PlaceOre reads it back.
    _biomeGeneration.assign(world().biomes.size(), 0);
    PrepareOctaveDraws();
}

// These four settings decide the octave tables. The stored values are plain copies, so exact
// comparison is right even for the floating-point ones, and a change to one of them forces a
// rebuild.
bool EarthTerrain::OctavesPrepared() const {
    return _drawsOctaves == Octaves && _drawsSeed == Seed && _drawsPersistance == Persistance && _drawsLacunarity == Lacunarity;
}

void EarthTerrain::PrepareOctaveDraws() {
    if (OctavesPrepared()) return;
    SeededRandom random(Seed);
    _octaveDraws.clear();
    // Both offsets of an octave come from one seeded sequence, c before d. Swapping the draws or
    // skipping one would change the terrain of existing seeds.
    for (int k = 0; k < Octaves; ++k) {
        const std::int32_t c = random.Range(-100000, 100000);
        const std::int32_t d = random.Range(-100000, 100000);
        _octaveDraws.emplace_back(c, d);
    }
    // Each sampled octave's frequency and amplitude, and the amplitudes'
    // total, made by the same products in the same order as a column's sum.
    _octaveScales.clear();
    double amplitude = 1.0, frequency = 4.0;
    _amplitudeTotal = 0.0;
    // Octave 0 uses up its draws but is not sampled, so Octaves = 3 gives two scales. With
    // Persistance 0.5 and Lacunarity 2 their amplitudes are 1 and 0.5, their frequencies 4 and 8,
    // and the total is 1.5.
    for (std::size_t j = 1; j < _octaveDraws.size(); ++j) {
        _octaveScales.push_back({static_cast<double>(_octaveDraws[j].first), static_cast<double>(_octaveDraws[j].second), frequency,
                                 amplitude});
        _amplitudeTotal += amplitude;
        amplitude *= Persistance;
        frequency *= Lacunarity;
    }
    _drawsPersistance = Persistance;
    _drawsLacunarity = Lacunarity;
    OctaveOffsets.assign(_octaveDraws.size(), glm::dvec2(0.0));
    // Three sample points for each sampled octave, one per divisor. The size test keeps an empty
    // table from wrapping the unsigned subtraction round to a huge count.
    const std::size_t points = 3 * (_octaveDraws.size() > 1 ? _octaveDraws.size() - 1 : 0);
    _pointX.assign(points, 0.0);
    _pointY.assign(points, 0.0);
    _pointNoise.assign(points, 0.0);
    _drawsSeed = Seed;
    _drawsOctaves = Octaves;
}

TerrainNoise EarthTerrain::NoiseAt(double x, double z) {
    // Settings may have changed since Initialize, and the loops below index buffers sized for the
    // current octave count.
    if (!OctavesPrepared()) PrepareOctaveDraws();
    const double a = x / 32.0;
    const double b = z / 32.0;
    // Octave 0 gets its offset recorded too, though it adds nothing to the sums.
    if (!_octaveDraws.empty()) OctaveOffsets[0] = glm::dvec2((a + _octaveDraws[0].first) / 32.0, (_octaveDraws[0].second - b) / 32.0);
    // The three noises of every octave are looked up together, then summed in
    // order. The points go by divisor, then octave: an octave's two
    // coordinates share each division, and neighbouring octaves each noise pass.
    const std::size_t n = _octaveScales.size();
    double* px = _pointX.data();
    double* py = _pointY.data();
    auto place = [&](std::size_t at, Lane2 point) {
        px[at] = point[0];
        py[at] = point[1];
    };
    const Lane2 ab{a, b};
    for (std::size_t j = 0; j < n; ++j) {
        const OctaveScale& o = _octaveScales[j];
        const Lane2 offset = Lane2{a + o.c, o.d - b} / 32.0;
        OctaveOffsets[j + 1] = glm::dvec2(offset[0], offset[1]);
        // Both coordinates are scaled before the division by 500, 60 or 40. The three noises
        // therefore share one offset and differ only in how far they are stretched.
        const Lane2 ef = o.frequency * (ab + offset);
        place(j, ef / 500.0);
        // The buffers hold three runs of n points. With n = 2, the erosion point of the second
        // sampled octave sits at index 2 + 1 = 3, and the summing loop reads it from the same
        // place.
        place(n + j, ef / 60.0);
        place(2 * n + j, ef / 40.0);
    }
    _columnNoise.Evaluate(_pointX, _pointY, _pointNoise);
    TerrainNoise sum;
    for (std::size_t j = 0; j < n; ++j) {
        const double amplitude = _octaveScales[j].amplitude;
        sum.Continental += amplitude * _pointNoise[j];
        sum.Erosion += amplitude * _pointNoise[n + j];
        sum.Peaks += amplitude * _pointNoise[2 * n + j];
    }
    // Settings with fewer than two octaves are refused when read; stay flat if one slips through.
    const double total = _amplitudeTotal;
    if (total <= 0.0) return TerrainNoise{};
    const Lane2 shares = Lane2{sum.Continental, sum.Erosion} / total;
    return TerrainNoise{shares[0], shares[1], sum.Peaks / total};
}

void EarthTerrain::NoiseBlock(int x0, int z0, std::span<TerrainNoise, Voxel::ColumnsPerChunk> out) {
    PrepareOctaveDraws();
    constexpr std::size_t N = Voxel::ColumnsPerChunk;
    constexpr std::size_t S = Voxel::ChunkSize;
    // A column's sample point takes its first coordinate from its x alone and
    // its second from its z alone, so each octave's noise is a 16 × 16 grid.
    // Every step is the one NoiseAt takes for a single column, in the same
    // order, so each column's sums come out bit for bit the same.
    std::array<double, S> a, b, fe, ff, px, py;
    std::array<double, N> noise, continental{}, erosion{}, peaks{};
    for (std::size_t i = 0; i < S; ++i) {
        a[i] = static_cast<double>(x0 + static_cast<int>(i)) / 32.0;
        b[i] = static_cast<double>(z0 + static_cast<int>(i)) / 32.0;
    }
    // These starting values, and the updates at the end of the octave loop, must match
    // PrepareOctaveDraws. Otherwise a block and a single column would disagree about the same
    // spot.
    double amplitude = 1.0;
    double frequency = 4.0;
    double total = 0.0;
    // Amplitude, fe and ff are captured by reference, so each call works with the current octave.
    // They must be set before the three calls and advanced only after them.
    auto addOctave = [&](std::array<double, N>& sum, double divisor) {
        for (std::size_t i = 0; i < S; ++i) {
            const Lane2 point = Lane2{fe[i], ff[i]} / divisor;
            px[i] = point[0];
            py[i] = point[1];
        }
        Perlin2DGrid(px, py, noise);
        for (std::size_t i = 0; i < N; ++i) sum[i] += amplitude * noise[i];
    };
    for (std::size_t j = 1; j < _octaveDraws.size(); ++j) {
        const auto c = static_cast<double>(_octaveDraws[j].first);
        const auto d = static_cast<double>(_octaveDraws[j].second);
        for (std::size_t i = 0; i < S; ++i) {
            fe[i] = frequency * (a[i] + (a[i] + c) / 32.0);
            ff[i] = frequency * (b[i] + (d - b[i]) / 32.0);
        }
        addOctave(continental, 500.0);
        addOctave(erosion, 60.0);
        addOctave(peaks, 40.0);
        total += amplitude;
        amplitude *= Persistance;
        frequency *= Lacunarity;
    }
    if (total <= 0.0) {
        std::fill(out.begin(), out.end(), TerrainNoise{});
        return;
    }
    // Two columns share each vector division. N is even, so i + 1 stays inside the arrays.
    for (std::size_t i = 0; i < N; i += 2) {
        const Lane2 c = Lane2{continental[i], continental[i + 1]} / total;
        const Lane2 e = Lane2{erosion[i], erosion[i + 1]} / total;
        const Lane2 p = Lane2{peaks[i], peaks[i + 1]} / total;
        out[i] = TerrainNoise{c[0], e[0], p[0]};
        out[i + 1] = TerrainNoise{c[1], e[1], p[1]};
    }
}

// Starts from the continental curve and adds up to two terms, each active only inside its own
// noise band. Each part is cut to a whole number before it is added: 10.6 and 0.6 give 10 + 0 =
// 10, where cutting the sum would give 11. ShapeHeights has to cut in the same places.
int EarthTerrain::ShapeHeight(const TerrainNoise& noise) const {
    const double cont = noise.Continental;
    const double ero = noise.Erosion;
    int h = static_cast<int>(Continentalness.Evaluate(static_cast<float>(cont)));
    if (cont > kContinentalBandStart && cont < kContinentalBandEnd) {
        // How far the continental noise has come through its band, from 0 to 1. The merge curve
        // turns this into the weight of the erosion term.
        const double t = std::clamp((cont - kContinentalBandStart) / kContinentalBandWidth, 0.0, 1.0);
        h += static_cast<int>(Erosion.Evaluate(static_cast<float>(ero)) * MergeTerrain.Evaluate(static_cast<float>(t)));
    }
    // Erosion noise decides whether the peaks term applies and how strongly, while the peaks noise
    // sets its height.
    if (ero > kErosionBandStart && ero < kErosionBandEnd) {
        const double t = std::clamp((ero - kErosionBandStart) / kErosionBandWidth, 0.0, 1.0);
        h += static_cast<int>(PeaksAndValleys.Evaluate(static_cast<float>(noise.Peaks)) *
                              MergeTerrain.Evaluate(static_cast<float>(t)));
    }
    return h;
}

Voxel::HeightAndMoisture EarthTerrain::GetHeightAndMoisture(double x, double z) {
    const int h = TerrainHeight(x, z);
    // Altitude is a fraction of maxHeight: height 64 with maxHeight 256 gives 0.25. A maxHeight of
    // zero or less gives 0 and avoids the division.
    const float altitude = maxHeight > 0 ? static_cast<float>(h) / static_cast<float>(maxHeight) : 0.0f;
    return {altitude, kMoisture};
}

void EarthTerrain::ShapeHeights(std::span<const TerrainNoise, Voxel::ColumnsPerChunk> noise,
                                std::span<int, Voxel::ColumnsPerChunk> heights) const {
    // ShapeHeight of every column, its curves looked up four columns at a
    // time: the continental curve for all, the peaks term's two curves for
    // the columns in its band, gathered first; the rare erosion term alone.
    constexpr std::size_t N = Voxel::ColumnsPerChunk;
    std::array<float, N> cont, base, peaks, share, peak, merge;
    std::array<std::size_t, N> banded;
    std::size_t inBand = 0;
    for (std::size_t i = 0; i < N; ++i) {
        cont[i] = static_cast<float>(noise[i].Continental);
        const double ero = noise[i].Erosion;
        // The band is tested on the double, as in ShapeHeight. Testing the rounded float could put
        // a column at the very edge on the other side.
        if (ero > kErosionBandStart && ero < kErosionBandEnd) {
            // Remembers which column the gathered entry belongs to, so that its result can be
            // added back to the right height.
            banded[inBand] = i;
            peaks[inBand] = static_cast<float>(noise[i].Peaks);
            share[inBand++] = static_cast<float>(std::clamp((ero - kErosionBandStart) / kErosionBandWidth, 0.0, 1.0));
        }
    }
    Continentalness.EvaluateMany(cont, base);
    // Only the first inBand entries are filled. The rest of peaks, share, peak and merge stay
    // uninitialised and must not be read.
    PeaksAndValleys.EvaluateMany(std::span(peaks).first(inBand), peak);
    MergeTerrain.EvaluateMany(std::span(share).first(inBand), merge);
    for (std::size_t i = 0; i < N; ++i) {
        const double c = noise[i].Continental;
        int h = static_cast<int>(base[i]);
        if (c > kContinentalBandStart && c < kContinentalBandEnd) {
            const double t = std::clamp((c - kContinentalBandStart) / kContinentalBandWidth, 0.0, 1.0);
            h += static_cast<int>(Erosion.Evaluate(static_cast<float>(noise[i].Erosion)) * MergeTerrain.Evaluate(static_cast<float>(t)));
        }
        heights[i] = h;
    }
    // Adding this term last gives the same height as ShapeHeight, because the parts are already
    // whole numbers and their order no longer matters.
    for (std::size_t k = 0; k < inBand; ++k) heights[banded[k]] += static_cast<int>(peak[k] * merge[k]);
}

void EarthTerrain::GetColumnBlock(int x0, int z0, std::span<Voxel::HeightAndMoisture, Voxel::ColumnsPerChunk> out) {
    std::array<TerrainNoise, Voxel::ColumnsPerChunk> noise;
    std::array<int, Voxel::ColumnsPerChunk> heights;
    NoiseBlock(x0, z0, noise);
    ShapeHeights(noise, heights);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        const float altitude = maxHeight > 0 ? static_cast<float>(heights[i]) / static_cast<float>(maxHeight) : 0.0f;
        out[i] = {altitude, kMoisture};
    }
}

// One column being painted from the top down: n is the voxel index and y its
// height, moved down together.
struct EarthTerrain::Column {
    std::span<VoxelCell> cells;
    const Voxel::BiomeDefinition& biome;
    double X, Z;
    int G;  // ground level
    int W;  // water level, -1 for none
    int n, y;
    bool waterPainted = false;
    float groundDraw = 0.0f;  // the world random at (X, G, Z), drawn ahead when G is in or just below the chunk

    VoxelCell& At(int index) const { return cells[static_cast<std::size_t>(index)]; }
    // One layer down is 256 cells back in the index. Stepping out of the bottom layer makes n
    // negative, so callers test it before they use At again.
    void Down() {
        n -= kLayer;
        --y;
    }
};

void EarthTerrain::PaintWater(Column& c, const VoxelCell& water, bool plantsEnabled) {
    Voxel::VoxelWorld& world = env();
    // The caller enters only with y above the ground, so the first cell is water for certain.
    // Water replaces whatever the cells held, down to the ground or the chunk's bottom.
    do {
        c.At(c.n) = water;
        c.Down();
    } while (c.n >= 0 && c.y > c.G);
    // PaintBelow reads this flag to flood the caves under the water.
    c.waterPainted = true;
    const float density = c.biome.underwaterVegetationDensity;
    // Passing the y test means the ground was reached. It may be the layer just under the chunk:
    // with y0 = 32 and G = 31, n is negative here, but n + kLayer is the chunk's bottom cell,
    // where the plant goes.
    if (!plantsEnabled || density <= 0.0f || c.y != c.G || c.biome.underwaterVegetation.empty()) return;
    const float r = c.groundDraw;
    if (r >= density) return;
    // Dividing by the density stretches the accepted part of the draw back to 0 to 1, so one draw
    // decides both whether and what to plant: 0.02 at density 0.1 becomes 0.2.
    const VoxelType* plant = c.biome.ChooseUnderwaterPlant(r / density);
    if (!plant) return;
    if (c.n > kTopLayerEnd) {
        world.RequestVegetationCreation({c.X, c.y + 1, c.Z}, plant);
        return;
    }
    VoxelCell& up = c.At(c.n + kLayer);
    if (up.Opacity <= 14) {
        // Keeps its water level: the plant stands in the sea.
        up.Type = plant->Index;
        up.Opacity = plant->Opacity;
        up.Tint = plant->TintColor;
    }
}

void EarthTerrain::PaintSurface(Column& c, bool plantsEnabled) {
    Voxel::VoxelWorld& world = env();
    VoxelCell& top = c.At(c.n);
    // A cell that already holds something is kept, and nothing grows on it.
    if (!top.IsEmpty()) return;
    // W is -1 in a world without water, so no shore is laid there.
    if (paintShore && c.W >= 1 && c.y == c.W) {
        top = Solid(*shoreVoxel);
        return;
    }
    if (!c.biome.voxelTop) return;
    top = Solid(*c.biome.voxelTop);
    // Ground at or under the water level gets its top voxel but no land plants.
    if (c.y <= c.W) return;
    const float r = c.groundDraw;
    // Trees and plants share one draw, with trees asked first. With treeDensity 0.02 and
    // vegetationDensity 0.1, a draw of 0.01 asks for a tree, 0.05 for a plant and 0.3 for nothing.
    if (c.biome.treeDensity > 0.0f && r < c.biome.treeDensity && !c.biome.trees.empty()) {
        world.RequestTreeCreation({c.X, c.y, c.Z}, c.biome.ChooseTree(r / c.biome.treeDensity));
    } else if (r < c.biome.vegetationDensity && !c.biome.vegetation.empty()) {
        const VoxelType* plant = c.biome.ChoosePlant(r / c.biome.vegetationDensity);
        // Ground in the top layer has its plant cell in the chunk above, so the world is asked to
        // place it. Lower down, the cell is in this chunk and is written directly.
        if (plant && c.n > kTopLayerEnd) {
            world.RequestVegetationCreation({c.X, c.y + 1, c.Z}, plant);
        } else if (plant && plantsEnabled) {
            c.At(c.n + kLayer) = VoxelCell{plant->Index, plant->Opacity, 0, plant->TintColor};
        }
    }
}

// Fills the column under its surface while n is above limit and leaves n on the first cell it did
// not handle, where the caller may lay bedrock. A limit of -1 fills to the chunk's bottom. Returns
// the index of the lowest cave cell left dry, or -1.
int EarthTerrain::PaintBelow(Column& c, int limit, const VoxelCell& water, bool emptyBelow) {
    const VoxelCell dirt = c.biome.voxelDirt ? Solid(*c.biome.voxelDirt) : VoxelCell{};
    if (emptyBelow) {
        // Nothing but empty cells down there: all of them become dirt.
        for (; c.n > limit; c.Down()) c.At(c.n) = dirt;
        return -1;
    }
    int lowestCave = -1;
    while (c.n > limit && c.At(c.n).Type == kCaveTypeIndex && c.y <= c.W) {
        if (c.waterPainted) c.At(c.n) = water;
        else lowestCave = c.n;
        c.Down();
    }
    while (c.n > limit) {
        VoxelCell& cell = c.At(c.n);
        // Only empty cells turn into dirt; solid cells that are already there stay.
        if (cell.IsEmpty()) {
            cell = dirt;
        } else if (cell.Type == kCaveTypeIndex) {
            // A cave floods only at or below water level, and only when this column painted water
            // in this same chunk.
            if (c.waterPainted && c.y <= c.W) cell = water;
            else lowestCave = c.n;
        }
        c.Down();
    }
    return lowestCave;
}

void EarthTerrain::GrowCavePlant(const Column& c, int caveIndex, int chunkBottom) {
    // The first test rejects both -1, for no cave, and the bottom layer, whose floor lies in the
    // chunk below.
    if (caveIndex < kLayer || c.biome.vegetationDensity <= 0.0f || c.biome.vegetation.empty()) return;
    if (c.At(caveIndex - kLayer).Opacity != Voxel::OpacitySolid) return;
    Voxel::VoxelWorld& world = env();
    // Whole-number division gives the layer: index 600 is layer 2, so a chunk bottom of 32 gives
    // height 34.
    const double caveY = chunkBottom + caveIndex / kLayer;
    const float r = world.Random().Value({c.X, caveY, c.Z});
    if (r < c.biome.vegetationDensity) {
        world.RequestVegetationCreation({c.X, caveY, c.Z}, c.biome.ChoosePlant(r / c.biome.vegetationDensity));
    }
}

bool EarthTerrain::PaintChunk(Voxel::VoxelChunk& chunk) {
    chunk.SetAboveSurface(false);
    Voxel::VoxelWorld& world = env();
    const glm::dvec3 centre = chunk.Position();
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y), cz = static_cast<int>(centre.z);
    const int y0 = cy - Voxel::ChunkHalf;
    // A chunk whose upper edge only touches minHeight is still painted, because it lays the
    // bedrock just below that height.
    if (cy + Voxel::ChunkHalf < minHeight) return false;

    int limit = -1;
    // The last index of the layer at minHeight. With y0 = 0 and minHeight = 4 it is 5 * 256 - 1 =
    // 1279, so dirt stops at height 5 and the bedrock goes in at 4.
    if (bedrockVoxel && cy < minHeight + Voxel::ChunkHalf) limit = (minHeight - y0 + 1) * kLayer - 1;
    const int W = waterLevel < 1 ? -1 : waterLevel;
    // Raised before columns are stamped, so biomes painted in earlier chunks do not match when ore
    // is placed.
    ++generation;
    if (heightChunkData.size() != ColumnsPerChunk) heightChunkData.assign(ColumnsPerChunk, Voxel::HeightMapInfo{});
    // Filled from the chunk's lowest x and z corner. PlaceOre and SpawnOre later rely on these
    // same records.
    world.GetHeightMapInfo(cx - 8, cz - 8, std::span<Voxel::HeightMapInfo, ColumnsPerChunk>(heightChunkData.data(), ColumnsPerChunk));
    const auto& biomes = world.Definition().biomes;
    _biomeGeneration.resize(biomes.size(), 0);

    // What the columns ask of this chunk, from their heights alone: a fresh
    // chunk that lies wholly above them, or wholly below them in one dirt,
    // stays a chunk of one value and its cells are never touched.
    const Voxel::ChunkVoxels& before = chunk.Voxels();
    const bool fresh = before.IsUniform() && before.Fill().IsEmpty();
    bool above = false, anyPainted = false, allDeep = limit < 0;
    VoxelCell deepDirt;
    for (int i = 0; i < kLayer; ++i) {
        const Voxel::HeightMapInfo& record = heightChunkData[static_cast<std::size_t>(i)];
        const int G = record.groundLevel;
        if (y0 > std::max(W, G)) {
            above = true;
            allDeep = false;
            continue;
        }
        const Voxel::BiomeDefinition* biome = record.biome ? record.biome : world.Definition().DefaultBiome();
        if (!biome) {
            allDeep = false;
            continue;
        }
        const VoxelCell dirt = biome->voxelDirt ? Solid(*biome->voxelDirt) : VoxelCell{};
        // A column is deep only if its ground lies above the chunk: with y0 = 16, a G of 31 is its
        // surface layer and 32 is deep. One differing dirt also rules out a uniform chunk.
        if (G <= y0 + Voxel::ChunkMask || (anyPainted && dirt != deepDirt)) allDeep = false;
        deepDirt = dirt;
        anyPainted = true;
    }
    if (fresh && (!anyPainted || allDeep)) {
        if (anyPainted) {
            chunk.EditVoxels() = Voxel::ChunkVoxels(deepDirt);
            // The painting loop is skipped on this path, so the biomes are stamped here; without
            // that, PlaceOre would pass them over. allDeep has already shown that each column has
            // a biome.
            for (int i = 0; i < kLayer; ++i) {
                const Voxel::HeightMapInfo& record = heightChunkData[static_cast<std::size_t>(i)];
                const Voxel::BiomeDefinition* biome = record.biome ? record.biome : world.Definition().DefaultBiome();
                _biomeGeneration[static_cast<std::size_t>(biome - biomes.data())] = static_cast<std::uint32_t>(generation);
            }
        }
        if (AddOre) PlaceOre(chunk);
        chunk.SetAboveSurface(above);
        return anyPainted;
    }

    const bool plantsEnabled = world.Definition().enableVegetation;
    const VoxelCell water = waterVoxel ? VoxelCell{waterVoxel->Index, Voxel::OpacityWater, waterVoxel->WaterHeight, waterVoxel->TintColor}
                                       : VoxelCell{};
    const std::span<VoxelCell> cells = chunk.EditVoxels().Cells();
    // Trees and plants of the columns reach the chunk's cells only through
    // the world, which counts each write in the chunk's revision.
    const std::uint32_t untouched = chunk.Revision();
    bool hasContent = false;
    // Worked out again, since the first pass saw only columns lying wholly below the chunk, while
    // painting also finds surfaces inside it.
    above = false;
    // The draws at the ground cells, in a pass of their own: one draw does
    // not wait for the last, unlike inside the painting.
    std::array<float, kLayer> groundDraw{};
    const Voxel::WorldRandom& random = world.Random();
    for (int i = 0; i < kLayer; ++i) {
        const int G = heightChunkData[static_cast<std::size_t>(i)].groundLevel;
        if (G >= y0 - 1 && G <= y0 + Voxel::ChunkMask)
            groundDraw[static_cast<std::size_t>(i)] =
                random.Value({static_cast<double>(cx - 8 + i % 16), static_cast<double>(G), static_cast<double>(cz - 8 + i / 16)});
    }

    for (int i = 0; i < kLayer; ++i) {
        const Voxel::HeightMapInfo& record = heightChunkData[static_cast<std::size_t>(i)];
        const int G = record.groundLevel;
        const int S = std::max(W, G);
        if (y0 > S) {
            above = true;  // ground and water lie below this chunk
            continue;
        }
        const Voxel::BiomeDefinition* biome = record.biome ? record.biome : world.Definition().DefaultBiome();
        if (!biome) continue;

        // The layer to start in, cut off at the chunk's top: with y0 = 32, a surface at 35 starts
        // in layer 3 and one at 70 in layer 15.
        const int v = std::min(S - y0, 15);
        Column column{cells, *biome, static_cast<double>(cx - 8 + i % 16), static_cast<double>(cz - 8 + i / 16), G, W,
                      i + kLayer * v, y0 + v, false, groundDraw[static_cast<std::size_t>(i)]};
        if (column.y > G) {
            // Counts only when the water's real surface is in this chunk, not when the column was
            // cut off at the top.
            if (column.y == S) above = true;
            PaintWater(column, water, plantsEnabled);
        }
        // Skipped when the ground is above the chunk, or when water ran through its bottom and
        // left n negative.
        if (column.n >= 0 && column.y == G) {
            PaintSurface(column, plantsEnabled);
            column.Down();
            above = true;
        }
        _biomeGeneration[static_cast<std::size_t>(biome - biomes.data())] = static_cast<std::uint32_t>(generation);
        // The shortcut needs an unchanged revision: once a tree or plant has written into the
        // chunk, cells further down may no longer be empty and must be looked at one by one.
        const int lowestCave = PaintBelow(column, limit, water, fresh && chunk.Revision() == untouched);
        // One floor voxel: when minHeight is this chunk's bottom the chunk below lays it, just under minHeight.
        if (limit >= 0 && column.n >= 0) column.At(column.n) = Solid(*bedrockVoxel);
        // Comes after the fill and the bedrock, because it checks for a solid cell under the cave.
        GrowCavePlant(column, lowestCave, y0);
        hasContent = true;
    }

    // Ore goes in last, since SpawnOre replaces only cells that are already opaque.
    if (AddOre) PlaceOre(chunk);
    chunk.SetAboveSurface(above);
    return hasContent;
}

void EarthTerrain::PlaceOre(Voxel::VoxelChunk& chunk) {
    Voxel::VoxelWorld& world = env();
    const auto& biomes = world.Definition().biomes;
    const glm::dvec3 centre = chunk.Position();
    Voxel::WorldRandom& random = world.Random();
    // One draw for the chunk is held against the ores of each biome stamped in it. Both ends of a
    // range count, and the first matching ore in a biome's list wins.
    const float r = random.Begin(centre);
    for (std::size_t b = 0; b < biomes.size() && b < _biomeGeneration.size(); ++b) {
        if (_biomeGeneration[b] != static_cast<std::uint32_t>(generation)) continue;
        const auto& ores = biomes[b].ores;
        const auto entry = std::find_if(ores.begin(), ores.end(), [&](const Voxel::BiomeOre& e) {
            return e.ore != nullptr && e.probabilityMin <= r && r <= e.probabilityMax;
        });
        if (entry == ores.end()) continue;
        // The + 1 gives the largest count a share of the draw: with 2 to 4 veins, a draw of 0.5
        // gives 2 + 1 = 3.
        const int count = entry->veinsCountMin +
                          static_cast<int>(random.Next() * static_cast<float>(entry->veinsCountMax - entry->veinsCountMin + 1));
        for (int l = 0; l < count; ++l) {
            // Shifting the sample point by l gives each vein its own draw for its starting cell.
            const glm::ivec3 p = random.Cell16(centre + glm::dvec3(l, 0, 0));
            // The size follows from the starting cell: for sizes 3 to 6 and p = (1, 0, 2), 33 % 4
            // = 1 gives 4. veinMaxSize must not be below veinMinSize, or the divisor can reach
            // zero.
            const int size = entry->veinMinSize + (p.x + 256 * p.y + 16 * p.z) % (entry->veinMaxSize - entry->veinMinSize + 1);
            SpawnOre(chunk, entry->ore, p.x, p.y, p.z, size, entry->depthMin, glm::dvec3(chunk.MinCell() + p), entry->depthMax);
        }
    }
}

void EarthTerrain::SpawnOre(Voxel::VoxelChunk& chunk, const Voxel::VoxelType* ore, int px, int py, int pz, int veinSize,
                            int minDepth, glm::dvec3 veinPosition, int maxDepth) {
    if (!ore) return;
    const int q = px + 16 * pz;
    if (q < 0 || q >= ColumnsPerChunk || heightChunkData.size() != ColumnsPerChunk) return;
    // The starting column's ground serves the whole vein, even after it moves sideways under
    // higher or lower land.
    const int ground = heightChunkData[static_cast<std::size_t>(q)].groundLevel;
    const auto& types = env().Types();
    std::span<VoxelCell> cells;  // taken at the first ore cell: a chunk of one dirt may stay one
    // Walked by local coordinates: a step off one side ends the vein instead
    // of wrapping round to the far side of the chunk.
    int x = px, y = py, z = pz;
    auto inside = [](int c) { return c >= 0 && c < 16; };
    while (inside(x) && inside(y) && inside(z) && veinSize > 0) {
        const int depth = static_cast<int>(ground - veinPosition.y);
        // Leaving the depth range ends the vein for good; it does not walk on to find its way
        // back.
        if (depth < minDepth || depth > maxDepth) break;
        const int index = Voxel::VoxelIndex(x, y, z);
        const VoxelCell& cell = chunk.Get(index);
        // Cells that are not opaque and bedrock are passed over unchanged, but they still use up
        // one step of the vein.
        if (cell.Opacity > 14 && !types.Get(cell.Type).IsBedrock) {
            if (cells.empty()) cells = chunk.EditVoxels().Cells();
            cells[static_cast<std::size_t>(index)] = Solid(*ore);
        }
        // The direction depends on the position, so a vein from the same start takes the same
        // path. A draw of 0.5 gives step 2, towards lower z.
        const int step = static_cast<int>(env().Random().Value(veinPosition) * 5.0f);
        glm::ivec3 move{0, -1, 0};
        switch (step) {
            case 1: move = {1, 0, 0}; break;
            case 2: move = {0, 0, -1}; break;
            case 3: move = {-1, 0, 0}; break;
            case 4: move = {0, 0, 1}; break;
            default: break;  // 0 and anything else: down one layer
        }
        x += move.x;
        y += move.y;
        z += move.z;
        // The world position moves along with the local one, since both the depth test and the
        // next draw read it.
        veinPosition += glm::dvec3(move);
        --veinSize;
    }
}

}  // namespace Brickvale
