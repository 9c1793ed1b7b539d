#include "game/world/EarthTerrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/world/PerlinNoise.h"
#include "game/world/SeededRandom.h"

namespace Brickvale {
namespace {

constexpr int kTopLayerEnd = kChunkVolume - kChunkLayer - 1;  // 3839: the last index below the top layer
// Channels of the world random, so draws at one cell stay independent.
constexpr std::uint32_t kOreCountChannel = 1;
constexpr std::uint32_t kOreCellChannel = 16;
constexpr std::uint32_t kOreStepChannel = 32;

template <typename T> const T& Choose(const std::vector<T>& options, float t) {
    const auto last = options.size() - 1;
    const auto pick = static_cast<std::size_t>(std::max(0.0f, t) * static_cast<float>(options.size()));
    return options[std::min(pick, last)];
}

}  // namespace

void EarthTerrain::Configure(const WorldContent& content) {
    const WorldSettings& s = content.Settings;
    waterVoxel = s.WaterVoxel;
    shoreVoxel = s.ShoreVoxel;
    bedrockVoxel = s.BedrockVoxel;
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

void EarthTerrain::Initialise(TerrainWorld& world) {
    _world = &world;
    paintShore = shoreVoxel.has_value();
    if (heightChunkData.size() != kChunkLayer) heightChunkData.assign(kChunkLayer, ColumnRecord{});
    const WorldContent& content = world.Content();
    // The types are registered with the world's content; check they are there.
    auto known = [&](VoxelTypeIndex t) { return t > 0 && t < content.VoxelTypes.size(); };
    if (!known(waterVoxel)) Engine::Log::error("Terrain water voxel is not a registered voxel type");
    if (shoreVoxel && !known(*shoreVoxel)) {
        Engine::Log::error("Terrain shore voxel is not a registered voxel type; the shore is not painted");
        paintShore = false;
        shoreVoxel.reset();
    }
    if (bedrockVoxel && !known(*bedrockVoxel)) {
        Engine::Log::error("Terrain bedrock voxel is not a registered voxel type; no bedrock floor");
        bedrockVoxel.reset();
    }
    _waterHeight = known(waterVoxel) ? content.Type(waterVoxel).WaterHeight : 15;
    _biomeUsed.assign(content.Biomes.size(), false);
    PrepareOctaveDraws();
}

void EarthTerrain::PrepareOctaveDraws() {
    const auto key = std::make_pair(Seed, Octaves);
    if (_drawsFor == key) return;
    SeededRandom random(Seed);
    _octaveDraws.clear();
    for (int k = 0; k < Octaves; ++k) {
        const std::int32_t c = random.Range(-100000, 100000);
        const std::int32_t d = random.Range(-100000, 100000);
        _octaveDraws.emplace_back(c, d);
    }
    OctaveOffsets.assign(static_cast<std::size_t>(std::max(Octaves, 0)), glm::dvec2(0.0));
    _drawsFor = key;
}

TerrainNoise EarthTerrain::NoiseAt(int x, int z) {
    PrepareOctaveDraws();
    const double a = x / 32.0;
    const double b = z / 32.0;
    for (std::size_t k = 0; k < _octaveDraws.size(); ++k) {
        OctaveOffsets[k] = glm::dvec2((a + _octaveDraws[k].first) / 32.0, (_octaveDraws[k].second - b) / 32.0);
    }
    double amplitude = 1.0;
    double frequency = 4.0;
    double total = 0.0;
    TerrainNoise sum;
    for (std::size_t j = 1; j < OctaveOffsets.size(); ++j) {
        const double e = a + OctaveOffsets[j].x;
        const double f = b + OctaveOffsets[j].y;
        sum.Continental += amplitude * Perlin2D(frequency * e / 500.0, frequency * f / 500.0);
        sum.Erosion += amplitude * Perlin2D(frequency * e / 60.0, frequency * f / 60.0);
        sum.Peaks += amplitude * Perlin2D(frequency * e / 40.0, frequency * f / 40.0);
        total += amplitude;
        amplitude *= Persistance;
        frequency *= Lacunarity;
    }
    // Settings with fewer than two octaves are refused when read; keep a flat world if one slips through.
    if (total <= 0.0) return TerrainNoise{};
    return TerrainNoise{sum.Continental / total, sum.Erosion / total, sum.Peaks / total};
}

int EarthTerrain::ShapeHeight(const TerrainNoise& noise) const {
    const double cont = noise.Continental;
    const double ero = noise.Erosion;
    int h = static_cast<int>(Continentalness.Evaluate(static_cast<float>(cont)));
    if (cont > kContinentalBandStart && cont < kContinentalBandEnd) {
        const double t = std::clamp((cont - kContinentalBandStart) / kContinentalBandWidth, 0.0, 1.0);
        h += static_cast<int>(Erosion.Evaluate(static_cast<float>(ero)) * MergeTerrain.Evaluate(static_cast<float>(t)));
    }
    if (ero > kErosionBandStart && ero < kErosionBandEnd) {
        const double t = std::clamp((ero - kErosionBandStart) / kErosionBandWidth, 0.0, 1.0);
        h += static_cast<int>(PeaksAndValleys.Evaluate(static_cast<float>(noise.Peaks)) *
                              MergeTerrain.Evaluate(static_cast<float>(t)));
    }
    return h;
}

std::pair<float, float> EarthTerrain::HeightAndMoisture(int x, int z) {
    const int maxHeight = _world ? _world->MaxHeight() : 0;
    const int h = TerrainHeight(x, z);
    const float altitude = maxHeight > 0 ? static_cast<float>(h) / static_cast<float>(maxHeight) : 0.0f;
    return {altitude, kMoisture};
}

void EarthTerrain::SetWater(Voxel& voxel) const {
    voxel.Type = waterVoxel;
    voxel.Opacity = kOpacityWater;
    voxel.Flags = _waterHeight;
}

bool EarthTerrain::IsBedrockType(VoxelTypeIndex type) const {
    const auto& types = _world->Content().VoxelTypes;
    return type < types.size() && types[type].IsBedrock;
}

bool EarthTerrain::PaintChunk(TerrainChunk& chunk) {
    chunk.AboveSurface = false;
    if (!_world) return false;
    TerrainWorld& world = *_world;
    const WorldContent& content = world.Content();
    const int minHeight = world.MinHeight();
    const int cx = chunk.Center.x, cy = chunk.Center.y, cz = chunk.Center.z;
    const int y0 = cy - kChunkSize / 2;
    if (cy + kChunkSize / 2 < minHeight) return false;

    int limit = -1;
    if (bedrockVoxel && cy < minHeight + kChunkSize / 2) limit = (minHeight - y0 + 1) * kChunkLayer - 1;

    const int waterLevel = world.WaterLevel();
    const int W = waterLevel < 1 ? -1 : waterLevel;
    ++generation;
    if (heightChunkData.size() != kChunkLayer) heightChunkData.assign(kChunkLayer, ColumnRecord{});
    world.ColumnRecords(cx - 8, cz - 8, std::span<ColumnRecord, kChunkLayer>(heightChunkData.data(), kChunkLayer));
    std::fill(_biomeUsed.begin(), _biomeUsed.end(), false);
    _biomeUsed.resize(content.Biomes.size(), false);

    const bool plantsEnabled = world.PlantsEnabled();
    auto& voxels = chunk.Voxels;
    bool hasContent = false;
    bool above = false;

    for (int i = 0; i < kChunkLayer; ++i) {
        const int X = cx - 8 + i % kChunkSize;
        const int Z = cz - 8 + i / kChunkSize;
        const ColumnRecord& record = heightChunkData[static_cast<std::size_t>(i)];
        const int G = record.GroundLevel;
        const int S = std::max(W, G);
        if (y0 > S) {
            above = true;
            continue;
        }
        const BiomeData* biome = record.Biome ? record.Biome : world.DefaultBiome();
        if (!biome) continue;

        const int v = std::min(S - y0, kChunkSize - 1);
        int y = y0 + v;
        int n = i + kChunkLayer * v;
        bool waterPainted = false;

        if (y > G) {
            if (y == S) above = true;
            do {
                SetWater(voxels[static_cast<std::size_t>(n)]);
                n -= kChunkLayer;
                --y;
            } while (n >= 0 && y > G);
            waterPainted = true;
            const float density = biome->UnderwaterPlantDensity;
            if (plantsEnabled && density > 0.0f && y == G && !biome->UnderwaterPlants.empty()) {
                const float r = world.Random(X, y, Z);
                if (r < density) {
                    const VoxelTypeIndex plant = Choose(biome->UnderwaterPlants, r / density);
                    if (n > kTopLayerEnd) {
                        world.RequestPlant({X, y + 1, Z}, plant);
                    } else {
                        Voxel& up = voxels[static_cast<std::size_t>(n + kChunkLayer)];
                        if (up.Opacity <= 14) {
                            up.Type = plant;  // keeps its water height
                            up.Opacity = content.Type(plant).Opacity;
                            ++_plantsPlaced;
                        }
                    }
                }
            }
        }

        if (n >= 0 && y == G) {
            Voxel& top = voxels[static_cast<std::size_t>(n)];
            if (top.Type == 0) {
                // No shore without water: W is -1 when the world has none.
                if (paintShore && W >= 1 && y == W) {
                    top = Voxel{*shoreVoxel, kOpacitySolid, 0};
                } else {
                    top = Voxel{biome->Top, kOpacitySolid, 0};
                    if (y > W) {
                        const float r = world.Random(X, y, Z);
                        if (biome->TreeDensity > 0.0f && r < biome->TreeDensity && !biome->Trees.empty()) {
                            const std::size_t tree = Choose(biome->Trees, r / biome->TreeDensity);
                            world.RequestTree({X, y, Z}, content.Trees[tree], r / biome->TreeDensity);
                        } else if (r < biome->PlantDensity && !biome->Plants.empty()) {
                            const VoxelTypeIndex plant = Choose(biome->Plants, r / biome->PlantDensity);
                            if (n > kTopLayerEnd) {
                                world.RequestPlant({X, y + 1, Z}, plant);
                            } else if (plantsEnabled) {
                                voxels[static_cast<std::size_t>(n + kChunkLayer)] =
                                    Voxel{plant, content.Type(plant).Opacity, 0};
                                ++_plantsPlaced;
                            }
                        }
                    }
                }
            }
            n -= kChunkLayer;
            --y;
            above = true;
        }

        _biomeUsed[static_cast<std::size_t>(biome - content.Biomes.data())] = true;

        int lowestCave = -1;
        while (n > limit && voxels[static_cast<std::size_t>(n)].Type == kCaveTypeIndex && y <= W) {
            if (waterPainted) SetWater(voxels[static_cast<std::size_t>(n)]);
            else lowestCave = n;
            n -= kChunkLayer;
            --y;
        }
        while (n > limit) {
            Voxel& cell = voxels[static_cast<std::size_t>(n)];
            if (cell.Type == 0) {
                cell = Voxel{biome->Dirt, kOpacitySolid, 0};
            } else if (cell.Type == kCaveTypeIndex) {
                if (waterPainted && y <= W) SetWater(cell);
                else lowestCave = n;
            }
            n -= kChunkLayer;
            --y;
        }

        if (limit >= 0 && n >= 0) voxels[static_cast<std::size_t>(n)] = Voxel{*bedrockVoxel, kOpacitySolid, 0};

        if (lowestCave >= kChunkLayer && biome->PlantDensity > 0.0f && !biome->Plants.empty() &&
            voxels[static_cast<std::size_t>(lowestCave - kChunkLayer)].Opacity == kOpacitySolid) {
            const int caveY = y0 + lowestCave / kChunkLayer;
            const float r = world.Random(X, caveY, Z);
            if (r < biome->PlantDensity) world.RequestPlant({X, caveY, Z}, Choose(biome->Plants, r / biome->PlantDensity));
        }
        hasContent = true;
    }

    if (AddOre) PlaceOre(chunk, _biomeUsed);
    chunk.AboveSurface = above;
    return hasContent;
}

void EarthTerrain::PlaceOre(TerrainChunk& chunk, const std::vector<bool>& biomeUsed) {
    TerrainWorld& world = *_world;
    const auto& biomes = world.Content().Biomes;
    const int cx = chunk.Center.x, cy = chunk.Center.y, cz = chunk.Center.z;
    const float r = world.Random(cx, cy, cz);
    std::uint32_t drawn = 0;
    for (std::size_t b = 0; b < biomes.size() && b < biomeUsed.size(); ++b) {
        if (!biomeUsed[b]) continue;
        const auto& ores = biomes[b].Ores;
        const auto entry = std::find_if(ores.begin(), ores.end(), [&](const OreEntry& e) {
            return e.Ore.has_value() && e.probabilityMin <= r && r <= e.probabilityMax;
        });
        if (entry == ores.end()) continue;
        const float next = world.Random(cx, cy, cz, kOreCountChannel + drawn++);
        const int count = entry->veinsCountMin +
                          static_cast<int>(next * static_cast<float>(entry->veinsCountMax - entry->veinsCountMin + 1));
        // Each ore type draws its own cells, so two biomes' veins do not coincide.
        const std::uint32_t cellChannel = kOreCellChannel + 3u * static_cast<std::uint32_t>(*entry->Ore);
        for (int l = 0; l < count; ++l) {
            const int px = std::min(15, static_cast<int>(world.Random(cx + l, cy, cz, cellChannel) * 16.0f));
            const int py = std::min(15, static_cast<int>(world.Random(cx + l, cy, cz, cellChannel + 1) * 16.0f));
            const int pz = std::min(15, static_cast<int>(world.Random(cx + l, cy, cz, cellChannel + 2) * 16.0f));
            const int size = entry->veinMinSize + (px + 256 * py + 16 * pz) % (entry->veinMaxSize - entry->veinMinSize + 1);
            SpawnOre(chunk, *entry->Ore, px, py, pz, size, entry->depthMin,
                     {cx - 8 + px, cy - 8 + py, cz - 8 + pz}, entry->depthMax);
        }
    }
}

void EarthTerrain::SpawnOre(TerrainChunk& chunk, VoxelTypeIndex ore, int px, int py, int pz, int veinSize, int minDepth,
                            glm::ivec3 veinPosition, int maxDepth) {
    if (!_world) return;
    const int q = px + kChunkSize * pz;
    if (q < 0 || q >= kChunkLayer || heightChunkData.size() != kChunkLayer) return;
    const int ground = heightChunkData[static_cast<std::size_t>(q)].GroundLevel;
    // Tracked by local coordinates: a step off one side must end the vein,
    // not wrap round to the other side of the chunk.
    int x = px, y = py, z = pz;
    auto inside = [](int c) { return c >= 0 && c < kChunkSize; };
    while (inside(x) && inside(y) && inside(z) && veinSize > 0) {
        const int depth = ground - veinPosition.y;
        if (depth < minDepth || depth > maxDepth) break;
        Voxel& cell = chunk.Voxels[static_cast<std::size_t>(TerrainChunk::Index(x, y, z))];
        if (cell.Opacity > 14 && !IsBedrockType(cell.Type)) {
            cell.Type = ore;
            cell.Opacity = kOpacitySolid;
        }
        const int step = static_cast<int>(_world->Random(veinPosition.x, veinPosition.y, veinPosition.z, kOreStepChannel) * 5.0f);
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
        veinPosition += move;
        --veinSize;
    }
}

}  // namespace Brickvale
