#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>

#include "game/world/ContentTerrainWorld.h"
#include "game/world/EarthTerrain.h"

namespace Brickvale {
namespace {

Curve Flat(float value) { return Curve({{0.0f, value}}); }

// The shipped content on a flat world of a chosen ground height, so every
// column of a chunk is the same case.
struct FlatWorld {
    explicit FlatWorld(int ground, int waterLevel, int minHeight = 0) {
        content = LoadWorldContent(DefaultWorldContentFolder());
        content.Settings.MinHeight = minHeight;
        content.Settings.WaterLevel = waterLevel;
        content.Curves.Continentalness = Flat(static_cast<float>(ground));
        content.Curves.Erosion = Flat(0.0f);
        content.Curves.PeaksAndValleys = Flat(0.0f);
        terrain.Configure(content);
        terrain.AddOre = false;
        world = std::make_unique<ContentTerrainWorld>(content, terrain);
        terrain.Initialise(*world);
    }
    VoxelTypeIndex Type(const char* name) const { return *content.FindVoxelType(name); }
    TerrainChunk Paint(int cy, bool* painted = nullptr) {
        TerrainChunk chunk;
        chunk.Center = {8, cy, 8};
        const bool result = terrain.PaintChunk(chunk);
        if (painted) *painted = result;
        return chunk;
    }

    WorldContent content;
    EarthTerrain terrain;
    std::unique_ptr<ContentTerrainWorld> world;
};

int CountType(const TerrainChunk& chunk, VoxelTypeIndex type) {
    return static_cast<int>(std::count_if(chunk.Voxels.begin(), chunk.Voxels.end(), [&](const Voxel& v) { return v.Type == type; }));
}

bool IsEmpty(const TerrainChunk& chunk) { return CountType(chunk, 0) == kChunkVolume; }

TEST(EarthTerrain, AChunkBelowTheMinimumHeightStaysEmptyAndNotAboveTheSurface) {
    FlatWorld flat(20, 24, 0);
    bool painted = true;
    // Its top (cy + 8) is below minHeight 0.
    const TerrainChunk chunk = flat.Paint(-9, &painted);
    EXPECT_FALSE(painted);
    EXPECT_FALSE(chunk.AboveSurface);
    EXPECT_TRUE(IsEmpty(chunk));
}

TEST(EarthTerrain, AColumnWhollyBelowTheChunkPaintsNothingButMarksItAboveTheSurface) {
    FlatWorld flat(30, 24);
    bool painted = true;
    const TerrainChunk chunk = flat.Paint(56, &painted);  // spans 48..63
    EXPECT_FALSE(painted);
    EXPECT_TRUE(chunk.AboveSurface);
    EXPECT_TRUE(IsEmpty(chunk));
}

TEST(EarthTerrain, PaintsWaterAboveGroundThenTheTopDirtAndOneBedrockFloor) {
    FlatWorld flat(20, 24);
    flat.world->SetColumnCache(false);
    const VoxelTypeIndex water = flat.Type("Water");
    bool painted = false;
    const TerrainChunk upper = flat.Paint(24, &painted);  // spans 16..31
    EXPECT_TRUE(painted);
    EXPECT_TRUE(upper.AboveSurface);
    const BiomeData& biome = *flat.world->Column(0, 0).Biome;
    EXPECT_EQ(biome.Name, "Ocean Floor");
    for (int y = 0; y < 16; ++y) {
        const Voxel& v = upper.Voxels[static_cast<std::size_t>(TerrainChunk::Index(3, y, 5))];
        const int worldY = 16 + y;
        SCOPED_TRACE(worldY);
        if (worldY > 24) {
            EXPECT_EQ(v.Type, 0);
        } else if (worldY > 21) {
            EXPECT_EQ(v.Type, water);
            EXPECT_EQ(v.Opacity, kOpacityWater);
            EXPECT_EQ(v.Flags, 15);
        } else if (worldY == 21) {
            // Sea grass may stand on the floor, still wet.
            EXPECT_TRUE(v.Type == water || v.Type == flat.Type("Sea Grass"));
            EXPECT_EQ(v.Flags, 15);
        } else if (worldY == 20) {
            EXPECT_EQ(v.Type, biome.Top);
            EXPECT_EQ(v.Opacity, kOpacitySolid);
        } else {
            EXPECT_EQ(v.Type, biome.Dirt);
        }
    }
    EXPECT_GT(CountType(upper, flat.Type("Sea Grass")), 0);

}

TEST(EarthTerrain, EachColumnGetsOneBedrockFloorVoxelAndNothingBelowIt) {
    struct Case {
        int minHeight, cy, floorY;  // floorY: where the floor lands in this chunk, or none
        bool floor;
    };
    const Case cases[] = {
        {4, 8, 4, true},     // inside the chunk: at minHeight
        {0, 8, 0, false},    // minHeight on the chunk's bottom: painted by the chunk below
        {0, -8, -1, true},   // ...which lays it just under minHeight
        {13, 8, 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minHeight " << c.minHeight << " chunk " << c.cy);
        FlatWorld flat(40, 24, c.minHeight);
        const TerrainChunk chunk = flat.Paint(c.cy);
        const VoxelTypeIndex bedrock = flat.Type("Bedrock");
        EXPECT_EQ(CountType(chunk, bedrock), c.floor ? kChunkLayer : 0);
        if (!c.floor) continue;
        const int layer = c.floorY - chunk.Bottom();
        for (int i = 0; i < kChunkLayer; ++i) {
            EXPECT_EQ(chunk.Voxels[static_cast<std::size_t>(i + kChunkLayer * layer)].Type, bedrock);
            for (int below = 0; below < layer; ++below) EXPECT_EQ(chunk.Voxels[static_cast<std::size_t>(i + kChunkLayer * below)].Type, 0);
        }
    }
}

TEST(EarthTerrain, TheShoreIsPaintedOnlyWhereGroundMeetsWaterAboveZero) {
    struct Case {
        int ground, waterLevel, minHeight, cy;
        bool shore, water;
    };
    const Case cases[] = {
        {24, 24, 0, 24, true, false},    // ground at the water line: shore
        {20, 24, 0, 24, false, true},    // under water: no shore, water
        {10, 0, 0, 8, false, false},     // water level 0: none of either
        {10, -5, 0, 8, false, false},    // below 0: none of either
        {-1, 0, -32, -8, false, false},  // ground at -1 with no water must not get a shore
        {-1, -1, -32, -8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ground " << c.ground << " water " << c.waterLevel);
        FlatWorld flat(c.ground, c.waterLevel, c.minHeight);
        flat.terrain.shoreVoxel = flat.Type("Clay");  // unlike any biome's top
        flat.terrain.Initialise(*flat.world);
        const TerrainChunk chunk = flat.Paint(c.cy);
        EXPECT_EQ(CountType(chunk, flat.Type("Clay")) == kChunkLayer, c.shore);
        EXPECT_EQ(CountType(chunk, flat.Type("Water")) > 0, c.water);
        EXPECT_TRUE(chunk.AboveSurface);
    }
}

TEST(EarthTerrain, TheSameColumnGetsTheSameHeightInAnyOrder) {
    WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    EarthTerrain first, second;
    first.Configure(content);
    second.Configure(content);
    std::vector<std::pair<int, int>> columns;
    for (int x = -40; x < 40; x += 3) {
        for (int z = -40; z < 40; z += 3) columns.emplace_back(x * 37, z * 53);
    }
    std::map<std::pair<int, int>, int> heights;
    for (const auto& [x, z] : columns) heights[{x, z}] = first.TerrainHeight(x, z);
    std::mt19937 shuffle(5);
    std::shuffle(columns.begin(), columns.end(), shuffle);
    for (const auto& [x, z] : columns) {
        EXPECT_EQ(second.TerrainHeight(x, z), heights.at({x, z}));
        EXPECT_EQ(first.TerrainHeight(x, z), heights.at({x, z}));
    }
    // A real landscape, not one height.
    std::set<int> distinct;
    for (const auto& [column, h] : heights) distinct.insert(h);
    EXPECT_GT(distinct.size(), 20u);
}

TEST(EarthTerrain, TheBandEdgesAddNoTerm) {
    EarthTerrain terrain;
    terrain.Continentalness = Flat(10.0f);
    terrain.Erosion = Flat(100.0f);
    terrain.PeaksAndValleys = Flat(1000.0f);
    terrain.MergeTerrain = Flat(1.0f);
    struct Case {
        double cont, ero;
        int expected;
    };
    const Case cases[] = {
        {0.9, 0.3, 10},
        {0.5096074, 0.3, 10},
        {0.7, 0.3, 110},
        {0.3, 0.4104085, 10},
        {0.3, 0.6255807, 10},
        {0.3, 0.5, 1010},
        {0.7, 0.5, 1110},
        {0.51, 0.411, 1110},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terrain.ShapeHeight({c.cont, c.ero, 0.5}), c.expected) << c.cont << " " << c.ero;
    }
}

TEST(EarthTerrain, TheMergeCurveSeesEachBandMappedOntoZeroToOne) {
    EarthTerrain terrain;
    terrain.Continentalness = Flat(0.0f);
    terrain.Erosion = Flat(100.0f);
    terrain.PeaksAndValleys = Flat(0.0f);
    terrain.MergeTerrain = Curve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});  // identity
    EXPECT_EQ(terrain.ShapeHeight({0.5096074 + 0.3903926 * 0.25, 0.3, 0.5}), 25);
    EXPECT_EQ(terrain.ShapeHeight({0.5096074 + 0.3903926 * 0.755, 0.3, 0.5}), 75);  // fractions cut towards 0
    terrain.Continentalness = Flat(-7.9f);
    EXPECT_EQ(terrain.ShapeHeight({0.3, 0.3, 0.5}), -7);
}

// A chunk of solid stone whose columns all have the given ground level.
struct OreBench {
    explicit OreBench(int groundLevel) : flat(groundLevel, 0) {
        for (auto& record : flat.terrain.heightChunkData) record.GroundLevel = groundLevel;
        for (auto& v : chunk.Voxels) v = Voxel{flat.Type("Stone"), kOpacitySolid, 0};
        chunk.Center = {8, 8, 8};
    }
    std::vector<glm::ivec3> OreCells(VoxelTypeIndex ore) const {
        std::vector<glm::ivec3> cells;
        for (int y = 0; y < 16; ++y) {
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    if (chunk.Voxels[static_cast<std::size_t>(TerrainChunk::Index(x, y, z))].Type == ore) cells.emplace_back(x, y, z);
                }
            }
        }
        return cells;
    }
    FlatWorld flat;
    TerrainChunk chunk;
};

TEST(EarthTerrain, AnOreVeinStopsWhereItLeavesTheDepthBandOfItsStartingColumn) {
    for (int start = 0; start < 12; ++start) {
        OreBench bench(100);
        const VoxelTypeIndex ore = bench.flat.Type("Iron Ore");
        const glm::ivec3 cell{2 + start, 10, 3 + start % 4};
        const int depth = 100 - cell.y;  // the chunk spans 0..15
        // A band of exactly the start depth: the vein may wander sideways but never down.
        bench.flat.terrain.SpawnOre(bench.chunk, ore, cell.x, cell.y, cell.z, 40, depth, cell, depth);
        const auto cells = bench.OreCells(ore);
        ASSERT_FALSE(cells.empty());
        EXPECT_NE(std::find(cells.begin(), cells.end(), cell), cells.end());
        for (const auto& c : cells) EXPECT_EQ(c.y, cell.y);
        EXPECT_LE(cells.size(), 40u);
    }
    OreBench outside(100);
    const VoxelTypeIndex ore = outside.flat.Type("Iron Ore");
    outside.flat.terrain.SpawnOre(outside.chunk, ore, 4, 4, 4, 40, 0, {4, 4, 4}, 50);  // depth 96: outside
    EXPECT_TRUE(outside.OreCells(ore).empty());
}

TEST(EarthTerrain, AnOreVeinStopsAtTheChunkEdgeWithoutWrappingRound) {
    for (int start = 0; start < 16; ++start) {
        OreBench bench(200);
        const VoxelTypeIndex ore = bench.flat.Type("Gold Ore");
        // Start on the +X side or the -Z side, where one step leaves the chunk.
        const glm::ivec3 cell = start % 2 ? glm::ivec3{15, 8, start} : glm::ivec3{start, 8, 0};
        bench.flat.terrain.SpawnOre(bench.chunk, ore, cell.x, cell.y, cell.z, 200, 0, cell, 1000);
        const auto cells = bench.OreCells(ore);
        // Every ore cell is a face neighbour of another one: a wrapped step would jump across the chunk.
        std::set<std::tuple<int, int, int>> open;
        for (const auto& c : cells) open.insert({c.x, c.y, c.z});
        std::queue<glm::ivec3> queue;
        queue.push(cell);
        open.erase({cell.x, cell.y, cell.z});
        while (!queue.empty()) {
            const glm::ivec3 c = queue.front();
            queue.pop();
            for (const glm::ivec3 d : {glm::ivec3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}) {
                const glm::ivec3 n = c + d;
                if (open.erase({n.x, n.y, n.z})) queue.push(n);
            }
        }
        EXPECT_TRUE(open.empty()) << "vein from " << cell.x << "," << cell.z << " jumped";
        EXPECT_LT(cells.size(), 200u);  // a 200-step walk from the edge leaves the chunk early
    }
}

TEST(EarthTerrain, OreNeverReplacesTheBedrockFloor) {
    OreBench bench(40);
    const VoxelTypeIndex bedrock = bench.flat.Type("Bedrock");
    for (int i = 0; i < kChunkLayer; ++i) bench.chunk.Voxels[static_cast<std::size_t>(i)] = Voxel{bedrock, kOpacitySolid, 0};
    for (int x = 0; x < 16; ++x) bench.flat.terrain.SpawnOre(bench.chunk, bench.flat.Type("Coal Ore"), x, 3, 7, 30, 0, {x, 3, 7}, 100);
    EXPECT_EQ(CountType(bench.chunk, bedrock), kChunkLayer);
}

TEST(EarthTerrain, PaintingTheSameChunkTwiceGivesTheSameVoxelsAndOre) {
    WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    auto paint = [&](glm::ivec3 centre) {
        EarthTerrain terrain;
        terrain.Configure(content);
        ContentTerrainWorld world(content, terrain);
        terrain.Initialise(world);
        TerrainChunk chunk;
        chunk.Center = centre;
        terrain.PaintChunk(chunk);
        return chunk;
    };
    int oreCells = 0;
    for (int cx = -56; cx <= 56; cx += 16) {
        const glm::ivec3 centre{cx, 8 + 16 * (cx & 16 ? 1 : 0), -24};
        const TerrainChunk a = paint(centre);
        const TerrainChunk b = paint(centre);
        for (int i = 0; i < kChunkVolume; ++i) {
            ASSERT_EQ(a.Voxels[static_cast<std::size_t>(i)].Type, b.Voxels[static_cast<std::size_t>(i)].Type) << i;
        }
        for (const char* ore : {"Coal Ore", "Iron Ore", "Gold Ore", "Diamond Ore"}) oreCells += CountType(a, *content.FindVoxelType(ore));
    }
    EXPECT_GT(oreCells, 0);
}

}  // namespace
}  // namespace Brickvale
