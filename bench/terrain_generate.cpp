#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"

namespace {

using namespace Brickvale;

const WorldContent& Content() {
    static const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    return content;
}

Voxel::WorldOptions Quiet(int viewDistance = 8, int workers = 1) {
    Voxel::WorldOptions o;
    o.viewDistance = viewDistance;
    o.workerThreads = workers;
    return o;
}

// A world whose generator is bound but whose threads are not started: chunks
// are painted right here, on the measuring thread.
struct PaintingWorld {
    PaintingWorld() : world(CreateEarthWorld(Content(), {std::nullopt, Quiet()})), terrain(EarthTerrainOf(*world)) {
        terrain->Bind(*world);
        terrain->Initialize();
    }
    // Surface chunks the world has never seen, so their column records are computed too.
    std::vector<Voxel::ChunkKey> FreshSurfaceChunks(int count, int& nextColumn) {
        std::vector<Voxel::ChunkKey> keys;
        for (int i = 0; i < count; ++i, ++nextColumn) {
            const int x = (nextColumn % 64) * 16 + 8, z = (nextColumn / 64) * 16 + 8;
            const int ground = terrain->TerrainHeight(x, z);
            keys.push_back(Voxel::ChunkKey::OfCell({x, ground, z}));
        }
        return keys;
    }
    std::unique_ptr<Voxel::VoxelWorld> world;
    EarthTerrain* terrain;
};

void BM_ColumnHeight(benchmark::State& state) {
    EarthTerrain terrain;
    terrain.Configure(Content(), Voxel::VoxelTypeRegistry{});
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(terrain.GetHeightAndMoisture(x, x * 3 + 17));
        x = (x + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColumnHeight);

// Paints one chunk of surface terrain, its 256 column records included.
void BM_GenerateChunk(benchmark::State& state) {
    constexpr int kBatch = 256;
    std::unique_ptr<PaintingWorld> painting;
    std::vector<Voxel::ChunkKey> keys;
    std::size_t next = 0;
    int column = 0;
    for (auto _ : state) {
        if (next == keys.size()) {
            // A new world now and then keeps the column cache from growing without end.
            state.PauseTiming();
            painting = std::make_unique<PaintingWorld>();
            column = 0;
            keys = painting->FreshSurfaceChunks(kBatch, column);
            next = 0;
            state.ResumeTiming();
        }
        Voxel::VoxelChunk chunk(keys[next++]);
        benchmark::DoNotOptimize(painting->terrain->PaintChunk(chunk));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateChunk)->Unit(benchmark::kMicrosecond);

// Every chunk within the view distance around a new point generated with
// this terrain and meshed, as a player arriving somewhere new waits for it.
void BM_StreamRadiusEarth(benchmark::State& state) {
    const int viewDistance = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    std::size_t chunks = 0;
    double point = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = CreateEarthWorld(Content(), {std::nullopt, Quiet(viewDistance, workers)});
        world->Initialize();
        point += 10000.0;  // columns nobody has seen
        const double ground = world->GetTerrainHeight({point, 0.0, 0.0});
        const glm::dvec3 anchor{point, ground + 2.0, 0.0};
        state.ResumeTiming();
        do {
            world->Update(anchor);
        } while (!world->StreamingIdle());
        state.PauseTiming();
        chunks = world->RenderedChunkCount();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["rendered_chunks"] = static_cast<double>(chunks);
}
BENCHMARK(BM_StreamRadiusEarth)
    ->Args({8, 1})
    ->Args({8, 2})
    ->Args({12, 2})
    ->Args({8, static_cast<int>(std::max(1u, std::thread::hardware_concurrency() - 1))})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A straight flight over land nobody has seen for 30 s of real time at 60
// frames a second (range 2: blocks per second), from a view that has caught
// up: the chunks inside the fog still missing at the worst frame, and on average.
void BM_FlyStraightEarth(benchmark::State& state) {
    const int viewDistance = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    const double speed = static_cast<double>(state.range(2));
    constexpr int kFrames = 30 * 60;
    int worst = 0;
    double mean = 0.0;
    double point = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = CreateEarthWorld(Content(), {std::nullopt, Quiet(viewDistance, workers)});
        world->Initialize();
        point += 50000.0;
        const double ground = world->GetTerrainHeight({point, 0.0, 0.0});
        glm::dvec3 anchor{point, ground + 20.0, 0.0};
        do {
            world->Update(anchor);
        } while (!world->StreamingIdle());
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::microseconds(1000000 / 60);
        auto next = Clock::now();
        long long sum = 0;
        worst = 0;
        for (int i = 0; i < kFrames; ++i) {
            anchor.x += speed / 60.0;
            world->Update(anchor);
            const int pending = world->ChunksPendingInSight();
            worst = std::max(worst, pending);
            sum += pending;
            next += frame;
            std::this_thread::sleep_until(next);
        }
        mean = static_cast<double>(sum) / kFrames;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["worst_pending"] = worst;
    state.counters["mean_pending"] = mean;
}
BENCHMARK(BM_FlyStraightEarth)
    ->Args({12, 2, 10})
    ->Args({12, 2, 20})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
