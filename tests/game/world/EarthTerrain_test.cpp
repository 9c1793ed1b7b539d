/*
 * Checks the terrain generator on two kinds of world: level ground, where the expected cells can
 * be worked out by hand, and the default content, where results are compared with a second run or
 * another route to the same value. Painting tests fill chunks through the world or by calling the
 * terrain directly, then read the cells back layer by layer. Height tests give the terrain simple
 * curves and call ShapeHeight without a world. Ore tests walk veins through a separate chunk of
 * stone, so nothing else in the landscape can disturb the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <set>

#include "tests/game/world/TerrainTestWorld.h"

namespace Brickvale {
namespace {

using Testing::CountType;
using Testing::Flat;
using Testing::FlatGround;
using Testing::TerrainTestWorld;
using Voxel::ChunkVolume;
using Voxel::ColumnsPerChunk;
using Voxel::VoxelIndex;

// A world on level ground that is ready once constructed. A test that has to change the terrain
// before Initialize runs builds a TerrainTestWorld itself, as the shore test does.
struct FlatWorld : TerrainTestWorld {
    FlatWorld(int ground, int waterLevel, int minHeight = 0) : TerrainTestWorld(FlatGround(ground, waterLevel, minHeight)) {
        Initialize();
    }
};

// Compares with the whole volume, so a single painted voxel of any type makes it false.
bool IsEmpty(const Voxel::VoxelChunk& chunk) { return CountType(chunk, Voxel::EmptyType) == ChunkVolume; }

// PaintChunk returns false both here and in the next test, so its result alone cannot tell a chunk
// deep below the world from one in the sky. The above-surface flag has to make that difference.
TEST(EarthTerrain, AChunkBelowTheMinimumHeightStaysEmptyAndNotAboveTheSurface) {
    FlatWorld flat(20, 24, 0);
    Voxel::VoxelChunk chunk(Voxel::ChunkKey{0, -2, 0});  // spans -32..-17: its top is below minHeight 0
    EXPECT_FALSE(flat.terrain->PaintChunk(chunk));
    EXPECT_FALSE(chunk.IsAboveSurface());
    EXPECT_TRUE(IsEmpty(chunk));
}

// Ground 30 and water 24 both end below the chunk's lowest cell at 48, so there is nothing to
// paint, yet the flag must still be set.
TEST(EarthTerrain, AColumnWhollyBelowTheChunkPaintsNothingButMarksItAboveTheSurface) {
    FlatWorld flat(30, 24);
    Voxel::VoxelChunk chunk(Voxel::ChunkKey{0, 3, 0});  // spans 48..63
    EXPECT_FALSE(flat.terrain->PaintChunk(chunk));
    EXPECT_TRUE(chunk.IsAboveSurface());
    EXPECT_TRUE(IsEmpty(chunk));
}

// One chunk holds all the layers here: air from 25 to 31, water from 21 to 24, the top voxel at 20
// and dirt from 16 to 19.
TEST(EarthTerrain, PaintsWaterAboveGroundThenTheTopAndDirtBelow) {
    FlatWorld flat(20, 24);
    const Voxel::VoxelChunk& upper = flat.Chunk(24);  // spans 16..31
    EXPECT_TRUE(upper.IsAboveSurface());
    // The biome supplies the expected top and dirt types, so the loop below stays right if the
    // content gives this biome other voxels.
    const Voxel::BiomeDefinition& biome = *flat.world->GetHeightMapInfo(3.0, 5.0).biome;
    EXPECT_EQ(biome.Name, "Ocean Floor");
    const Voxel::VoxelTypeId water = flat.Id("Water"), seaGrass = flat.Id("Sea Grass");
    for (int y = 0; y < 16; ++y) {
        const Voxel::VoxelCell& v = upper.Get(3, y, 5);
        const int worldY = 16 + y;
        SCOPED_TRACE(worldY);
        if (worldY > 24) {
            EXPECT_TRUE(v.IsEmpty());
        } else if (worldY > 21) {
            EXPECT_EQ(v.Type, water);
            EXPECT_EQ(v.Opacity, Voxel::OpacityWater);
            EXPECT_EQ(v.WaterLevel(), 15);
        } else if (worldY == 21) {
            // Sea grass may stand on the floor, still under water.
            EXPECT_TRUE(v.Type == water || v.Type == seaGrass);
            EXPECT_EQ(v.WaterLevel(), 15);
        } else if (worldY == 20) {
            EXPECT_EQ(v.Type, biome.voxelTop->Index);
            EXPECT_EQ(v.Opacity, Voxel::OpacitySolid);
        } else {
            EXPECT_EQ(v.Type, biome.voxelDirt->Index);
        }
    }
    // The column checked above may have no grass, so the whole chunk is counted to show that the
    // plant tolerated at 21 does grow.
    EXPECT_GT(CountType(upper, seaGrass), 0);
}

TEST(EarthTerrain, EachColumnGetsOneBedrockFloorVoxelAndNothingBelowIt) {
    struct Case {
        int minHeight, cy, floorY;
        bool floor;
    };
    const Case cases[] = {
        {4, 8, 4, true},    // inside the chunk: at minHeight
        {0, 8, 0, false},   // minHeight on the chunk's bottom: laid by the chunk below...
        {0, -8, -1, true},  // ...just under minHeight
        {13, 8, 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minHeight " << c.minHeight << " chunk " << c.cy);
        FlatWorld flat(40, 24, c.minHeight);
        const Voxel::VoxelChunk& chunk = flat.Chunk(c.cy);
        const Voxel::VoxelTypeId bedrock = flat.Id("Bedrock");
        // The count covers the whole chunk and so catches a second bedrock voxel higher up in a
        // column, which the checks of the floor layer and the layers under it would miss.
        EXPECT_EQ(CountType(chunk, bedrock), c.floor ? ColumnsPerChunk : 0);
        if (!c.floor) continue;
        // Turns the world height into a layer of this chunk. The chunk around -8 starts at -16, so
        // a floor at -1 is layer 15 and layers 0 to 14 must be empty.
        const int layer = c.floorY - chunk.MinCell().y;
        for (int i = 0; i < ColumnsPerChunk; ++i) {
            EXPECT_EQ(chunk.Get(i + ColumnsPerChunk * layer).Type, bedrock);
            for (int below = 0; below < layer; ++below) EXPECT_TRUE(chunk.Get(i + ColumnsPerChunk * below).IsEmpty());
        }
    }
}

TEST(EarthTerrain, TheShoreIsPaintedOnlyWhereGroundMeetsWaterAboveZero) {
    struct Case {
        int ground, waterLevel, minHeight, cy;
        bool shore, water;
    };
    // The fourth number picks the chunk that holds the ground: 24 lies in 16..31, 8 in 0..15 and
    // -8 in -16..-1.
    const Case cases[] = {
        {24, 24, 0, 24, true, false},    // ground at the water line: shore
        {20, 24, 0, 24, false, true},    // under water: no shore, water
        {10, 0, 0, 8, false, false},     // water level 0: neither
        {10, -5, 0, 8, false, false},    // below 0: neither
        {-1, 0, -32, -8, false, false},  // ground at -1 with no water gets no shore
        {-1, -1, -32, -8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ground " << c.ground << " water " << c.waterLevel);
        TerrainTestWorld flat(FlatGround(c.ground, c.waterLevel, c.minHeight));
        flat.terrain->shoreVoxel = &flat.Type("Clay");  // unlike any biome's top
        flat.Initialize();
        const Voxel::VoxelChunk& chunk = flat.Chunk(c.cy);
        // Together with the next line this demands all or nothing: clay in all 256 columns where a
        // shore is due, none elsewhere. A count of 100 would fail one of the two lines whichever
        // result is expected.
        EXPECT_EQ(CountType(chunk, flat.Id("Clay")) == ColumnsPerChunk, c.shore);
        EXPECT_EQ(CountType(chunk, flat.Id("Clay")) == 0, !c.shore);
        EXPECT_EQ(CountType(chunk, flat.Id("Water")) > 0, c.water);
        EXPECT_TRUE(chunk.IsAboveSurface());
    }
}

TEST(EarthTerrain, TreesAndPlantsGrowOnLandAboveTheWater) {
    TerrainTestWorld forest(FlatGround(50, 24));  // Forest: trees and flowers
    forest.Initialize();
    const auto& biome = *forest.world->GetHeightMapInfo(0.0, 0.0).biome;
    ASSERT_EQ(biome.Name, "Forest");
    // Totals run over sixteen chunks, four by four, so the test does not depend on any single
    // chunk having a tree or a plant.
    int logs = 0, plants = 0, leaves = 0;
    for (int cx = -24; cx <= 24; cx += 16) {
        for (int cz = -24; cz <= 24; cz += 16) {
            const Voxel::VoxelChunk& chunk = forest.Chunk(56, cx, cz);  // 48..63: ground 50 and the trees above it
            logs += CountType(chunk, forest.Id("Oak Log")) + CountType(chunk, forest.Id("Birch Log"));
            leaves += CountType(chunk, forest.Id("Oak Leaves")) + CountType(chunk, forest.Id("Birch Leaves"));
            for (int i = 0; i < ChunkVolume; ++i) plants += forest.world->TypeOf(chunk.Get(i)).IsPlant() ? 1 : 0;
            // The chunk starts at 48, so layer 2 is height 50. Checking it in every column shows
            // that no trunk or plant has replaced the ground it stands on.
            for (int i = 0; i < ColumnsPerChunk; ++i) {
                // Whatever grows stands on the top voxel at 50, never inside the ground.
                EXPECT_EQ(chunk.Get(i + ColumnsPerChunk * 2).Type, biome.voxelTop->Index);
            }
        }
    }
    EXPECT_GT(logs, 0);
    EXPECT_GT(leaves, logs);
    EXPECT_GT(plants, 0);
}

TEST(EarthTerrain, TheSameColumnGetsTheSameHeightInAnyOrder) {
    const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    // An empty registry is enough, because this test only asks for heights and paints no voxels.
    const Voxel::VoxelTypeRegistry noTypes;
    EarthTerrain first, second;
    first.Configure(content, noTypes);
    second.Configure(content, noTypes);
    std::vector<std::pair<int, int>> columns;
    // Gives 27 by 27 columns, spread by the factors over x from -1480 to 1406 and z from -2120 to
    // 2014, so they fall in many different chunks on both sides of zero.
    for (int x = -40; x < 40; x += 3) {
        for (int z = -40; z < 40; z += 3) columns.emplace_back(x * 37, z * 53);
    }
    std::map<std::pair<int, int>, int> heights;
    for (const auto& [x, z] : columns) heights[{x, z}] = first.TerrainHeight(x, z);
    // The fixed seed repeats the same shuffled order on each run, so a failure can be reproduced.
    std::mt19937 shuffle(5);
    std::shuffle(columns.begin(), columns.end(), shuffle);
    for (const auto& [x, z] : columns) {
        // The second terrain meets these columns for the first time in shuffled order, while the
        // first one answers them again. A height that depended on earlier queries or on a stale
        // remembered value would differ in one of the two.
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
    // Each constant fills its own decimal place, so the sum shows which terms were added: 1110
    // holds all three, while 110 lacks the peaks.
    terrain.Continentalness = Flat(10.0f);
    terrain.Erosion = Flat(100.0f);
    terrain.PeaksAndValleys = Flat(1000.0f);
    terrain.MergeTerrain = Flat(1.0f);
    struct Case {
        double cont, ero;
        int expected;
    };
    // The erosion term joins strictly between 0.5096074 and 0.9 of the first value, the peaks term
    // strictly between 0.4104085 and 0.6255807 of the second. The last case lies just inside both
    // lower edges, so a band that starts too late fails there.
    const Case cases[] = {
        {0.9, 0.3, 10},       {0.5096074, 0.3, 10}, {0.7, 0.3, 110},  {0.3, 0.4104085, 10},
        {0.3, 0.6255807, 10}, {0.3, 0.5, 1010},     {0.7, 0.5, 1110}, {0.51, 0.411, 1110},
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
    // The band from 0.5096074 to 0.9 is 0.3903926 wide. A quarter of the way along it the merge
    // curve sees 0.25, and 0.25 · 100 gives 25.
    EXPECT_EQ(terrain.ShapeHeight({0.5096074 + 0.3903926 * 0.25, 0.3, 0.5}), 25);
    EXPECT_EQ(terrain.ShapeHeight({0.5096074 + 0.3903926 * 0.755, 0.3, 0.5}), 75);  // fractions cut towards 0
    terrain.Continentalness = Flat(-7.9f);
    // With both values outside their bands only continentalness is left. Cutting -7.9 towards zero
    // gives -7, where rounding down would give -8.
    EXPECT_EQ(terrain.ShapeHeight({0.3, 0.3, 0.5}), -7);
}

// A chunk of solid stone whose columns all have one ground level.
struct OreBench {
    // The bench's chunk is filled by hand and never painted, so the ground level from which
    // SpawnOre takes a cell's depth has to be written into heightChunkData here.
    explicit OreBench(int groundLevel) : flat(groundLevel, 0), chunk(Voxel::ChunkKey{0, 0, 0}) {
        for (auto& record : flat.terrain->heightChunkData) record.groundLevel = groundLevel;
        const Voxel::VoxelType& stone = flat.Type("Stone");
        for (int i = 0; i < ChunkVolume; ++i) chunk.Set(i, stone.Index, Voxel::OpacitySolid);
    }
    // Returns positions local to the chunk, the same coordinates SpawnOre is given, so a start
    // cell can be compared with the result directly.
    std::vector<glm::ivec3> OreCells(Voxel::VoxelTypeId ore) const {
        std::vector<glm::ivec3> cells;
        for (int i = 0; i < ChunkVolume; ++i) {
            if (chunk.Get(i).Type == ore) cells.emplace_back(Voxel::IndexX(i), Voxel::IndexY(i), Voxel::IndexZ(i));
        }
        return cells;
    }
    FlatWorld flat;
    Voxel::VoxelChunk chunk;
};

TEST(EarthTerrain, AnOreVeinStopsWhereItLeavesTheDepthBandOfItsStartingColumn) {
    for (int start = 0; start < 12; ++start) {
        OreBench bench(100);
        const Voxel::VoxelType& ore = bench.flat.Type("Iron Ore");
        const glm::ivec3 cell{2 + start, 10, 3 + start % 4};
        // The depth is 90 for each start. With 90 as both bounds only y = 10 is allowed, because
        // one step down has depth 91 and one step up has 89.
        const int depth = 100 - cell.y;  // the chunk spans 0..15
        // A band of exactly the start depth: the vein may wander sideways but never down.
        bench.flat.terrain->SpawnOre(bench.chunk, &ore, cell.x, cell.y, cell.z, 40, depth, glm::dvec3(cell), depth);
        const auto cells = bench.OreCells(ore.Index);
        ASSERT_FALSE(cells.empty());
        EXPECT_NE(std::find(cells.begin(), cells.end(), cell), cells.end());
        for (const auto& c : cells) EXPECT_EQ(c.y, cell.y);
        EXPECT_LE(cells.size(), 40u);
    }
    // The start cell must pass the band check too: when it lies outside, not even that one voxel
    // may turn to ore.
    OreBench outside(100);
    const Voxel::VoxelType& ore = outside.flat.Type("Iron Ore");
    outside.flat.terrain->SpawnOre(outside.chunk, &ore, 4, 4, 4, 40, 0, {4, 4, 4}, 50);  // depth 96: outside
    EXPECT_TRUE(outside.OreCells(ore.Index).empty());
}

TEST(EarthTerrain, AnOreVeinStopsAtTheChunkEdgeWithoutWrappingRound) {
    for (int start = 0; start < 16; ++start) {
        // Ground at 200 gives the chunk's cells depths from 185 to 200, well inside the band 0 to
        // 1000, so the depth check cannot end these veins and hide a fault at the edge.
        OreBench bench(200);
        const Voxel::VoxelType& ore = bench.flat.Type("Gold Ore");
        // Start on the +X side or the -Z side, where one step leaves the chunk.
        const glm::ivec3 cell = start % 2 ? glm::ivec3{15, 8, start} : glm::ivec3{start, 8, 0};
        bench.flat.terrain->SpawnOre(bench.chunk, &ore, cell.x, cell.y, cell.z, 200, 0, glm::dvec3(cell), 1000);
        const auto cells = bench.OreCells(ore.Index);
        // Every ore cell joins the start through face neighbours: a wrapped step would jump across the chunk.
        std::set<std::tuple<int, int, int>> open;
        for (const auto& c : cells) open.insert({c.x, c.y, c.z});
        std::queue<glm::ivec3> queue;
        queue.push(cell);
        open.erase({cell.x, cell.y, cell.z});
        while (!queue.empty()) {
            // Copied by value, because the pop on the next line destroys the element at the front.
            const glm::ivec3 c = queue.front();
            queue.pop();
            for (const glm::ivec3 d : {glm::ivec3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}) {
                const glm::ivec3 n = c + d;
                // The erase returns 1 only for an ore cell not reached before, so each cell is
                // queued at most once and the search ends. Whatever is left in the set has no path
                // to the start.
                if (open.erase({n.x, n.y, n.z})) queue.push(n);
            }
        }
        EXPECT_TRUE(open.empty()) << "vein from " << cell.x << "," << cell.z << " jumped";
        EXPECT_LT(cells.size(), 200u);  // a 200-step walk from the edge leaves the chunk early
    }
}

TEST(EarthTerrain, OreNeverReplacesTheBedrockFloor) {
    // The bedrock layer at y = 0 has depth 40, inside the band 0 to 100 used below, so the depth
    // check does not protect it. Only its type can.
    OreBench bench(40);
    const Voxel::VoxelType& bedrock = bench.flat.Type("Bedrock");
    for (int i = 0; i < ColumnsPerChunk; ++i) bench.chunk.Set(i, bedrock.Index, Voxel::OpacitySolid);
    const Voxel::VoxelType& coal = bench.flat.Type("Coal Ore");
    // Sixteen veins start three cells above the floor, close enough for a walk of 30 steps to
    // reach it.
    for (int x = 0; x < 16; ++x) bench.flat.terrain->SpawnOre(bench.chunk, &coal, x, 3, 7, 30, 0, {x, 3, 7}, 100);
    EXPECT_EQ(CountType(bench.chunk, bedrock.Index), ColumnsPerChunk);
}

TEST(EarthTerrain, TheSameWorldPaintsTheSameChunksWithTheirOre) {
    TerrainTestWorld a, b;
    a.Initialize();
    b.Initialize();
    int oreCells = 0;
    for (int cx = -56; cx <= 56; cx += 16) {
        // Alternates between the chunks at 0..15 and 16..31: cx = 8 gives cy = 8, cx = 24 gives cy
        // = 24.
        const int cy = 8 + 16 * ((cx & 16) ? 1 : 0);
        const Voxel::VoxelChunk& first = a.Chunk(cy, cx, -24);
        const Voxel::VoxelChunk& second = b.Chunk(cy, cx, -24);
        // Stops at the first difference, since one changed chunk could otherwise report up to 4096
        // failures.
        for (int i = 0; i < ChunkVolume; ++i) ASSERT_EQ(first.Get(i), second.Get(i)) << cx << " " << i;
        for (const char* ore : {"Coal Ore", "Iron Ore", "Gold Ore", "Diamond Ore"}) oreCells += CountType(first, a.Id(ore));
    }
    // Equal chunks would say nothing about veins if none of them held ore.
    EXPECT_GT(oreCells, 0);
}

// The block of a chunk's columns, octave by octave over all of them, gives
// every column bit for bit what the column alone gives: near the origin, on
// both sides of zero and far out, where rounding would show first.
TEST(EarthTerrain, ABlockOfColumnsEqualsTheColumnsOneByOne) {
    TerrainTestWorld earth;
    earth.Initialize();
    // Every corner is a multiple of 16 on both axes, so each block covers exactly the columns of
    // one chunk.
    const int corners[][2] = {{0, 0}, {-16, -16}, {-48, 32}, {50000, -70000}, {-1048576, 1048560}, {123456, 98304}};
    std::array<Voxel::HeightAndMoisture, ColumnsPerChunk> block;
    std::array<TerrainNoise, ColumnsPerChunk> noise;
    for (const auto& c : corners) {
        SCOPED_TRACE(testing::Message() << "block at " << c[0] << ", " << c[1]);
        earth.terrain->GetColumnBlock(c[0], c[1], block);
        earth.terrain->NoiseBlock(c[0], c[1], noise);
        for (int i = 0; i < ColumnsPerChunk; ++i) {
            // The block runs along x first: i = 17 is the column at x + 1, z + 1. The division is
            // done in integers before the sum becomes a double.
            const double x = c[0] + i % 16, z = c[1] + i / 16;
            const TerrainNoise one = earth.terrain->NoiseAt(x, z);
            const auto& many = noise[static_cast<std::size_t>(i)];
            // Compares the bytes, because == would accept 0.0 in place of -0.0.
            ASSERT_EQ(std::memcmp(&one, &many, sizeof one), 0) << "noise of column " << x << ", " << z;
            const Voxel::HeightAndMoisture alone = earth.terrain->GetHeightAndMoisture(x, z);
            ASSERT_EQ(block[static_cast<std::size_t>(i)].altitude, alone.altitude) << "column " << x << ", " << z;
            ASSERT_EQ(block[static_cast<std::size_t>(i)].moisture, alone.moisture);
        }
    }
}

}  // namespace
}  // namespace Brickvale
