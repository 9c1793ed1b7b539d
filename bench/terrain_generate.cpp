#include <benchmark/benchmark.h>

#include "game/world/ContentTerrainWorld.h"

namespace {

using namespace Brickvale;

struct TerrainFixture {
    TerrainFixture() : content(LoadWorldContent(DefaultWorldContentFolder())) {
        terrain.Configure(content);
        world = std::make_unique<ContentTerrainWorld>(content, terrain);
        // Column records are part of the measured work.
        world->SetColumnCache(false);
        terrain.Initialise(*world);
    }
    // Centre of the chunk that holds the ground of the column (x, z).
    glm::ivec3 SurfaceChunk(int x, int z) {
        const int ground = world->Column(x, z).GroundLevel;
        const int bottom = ground - ((ground % 16) + 16) % 16;
        return {x, bottom + 8, z};
    }
    WorldContent content;
    EarthTerrain terrain;
    std::unique_ptr<ContentTerrainWorld> world;
};

void BM_ColumnHeight(benchmark::State& state) {
    TerrainFixture fixture;
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.terrain.HeightAndMoisture(x, x * 3 + 17));
        x = (x + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColumnHeight);

void BM_GenerateChunk(benchmark::State& state) {
    TerrainFixture fixture;
    std::vector<glm::ivec3> centres;
    for (int i = 0; i < 32; ++i) centres.push_back(fixture.SurfaceChunk(8 + 16 * (i % 8) - 64, 8 + 16 * (i / 8) - 32));
    TerrainChunk chunk;
    std::size_t next = 0;
    for (auto _ : state) {
        chunk.Voxels.fill(Voxel{});
        chunk.Center = centres[next];
        next = (next + 1) % centres.size();
        benchmark::DoNotOptimize(fixture.terrain.PaintChunk(chunk));
        fixture.world->ClearRequests();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
