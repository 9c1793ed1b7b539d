#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "voxel/binding/VoxelNavSource.h"
#include "voxel/meshing/ChunkMesher.h"
#include "voxel/persistence/StoreWriter.h"
#include "voxel/persistence/WorldStore.h"
#include "voxel/world/SampleTerrain.h"
#include "voxel/world/VoxelWorld.h"

namespace {
using namespace Voxel;

WorldOptions Quiet(int viewDistance = 8, int workers = 1) {
    WorldOptions o;
    o.viewDistance = viewDistance;
    o.workerThreads = workers;
    return o;
}

// A chunk of the sample landscape with its 26 neighbours generated: the
// surface with hills, a lake and caves below.
struct TerrainChunk {
    std::unique_ptr<VoxelWorld> world = MakeSampleWorld("Bench", Quiet());
    ChunkKey key;
    MeshInput input;
    explicit TerrainChunk(ChunkKey k = {2, 1, 3}) : key(k) {
        world->Initialize();
        input.key = key;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const ChunkKey n = key.Offset(dx, dy, dz);
                    VoxelChunk* c = world->GetChunk(n.Centre(), true);
                    input.chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))] = c->Snapshot();
                }
    }
};

// A navigation tile's box (16 cells and a border, 32 high) read from the
// sample landscape on the main thread, as each chunk under it arrives.
void BM_NavTileCellsFromWorld(benchmark::State& state) {
    TerrainChunk t;
    const VoxelNavSource source(*t.world);
    Engine::SolidCells box;
    box.Min = t.key.MinCell() - glm::ivec3(2, 8, 2);
    box.Size = {20, 32, 20};
    box.Solid.resize(static_cast<std::size_t>(box.Size.x * box.Size.y * box.Size.z));
    for (auto _ : state) {
        source.ReadSolidCells(box);
        benchmark::DoNotOptimize(box.Solid.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(box.Solid.size()));
}
BENCHMARK(BM_NavTileCellsFromWorld)->Unit(benchmark::kMicrosecond);

std::filesystem::path BenchFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("brickvale-bench-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_MeshChunk(benchmark::State& state) {
    TerrainChunk t;
    ChunkMesher mesher(std::make_shared<MeshTypeTable>(t.world->Types()));
    std::size_t faces = 0, cellFaces = 0;
    for (auto _ : state) {
        ChunkMesh mesh = mesher.Build(t.input);
        faces = mesh.FaceCount();
        benchmark::DoNotOptimize(mesh);
    }
    // Quads written, and the single-cell faces they draw (what an unmerged mesh would hold).
    const ChunkMesh mesh = mesher.Build(t.input);
    for (const auto& pass : mesh.Passes) cellFaces += Engine::ExpandToCellFaces(pass.faces).indices.size() / 6;
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["cell_faces"] = static_cast<double>(cellFaces);
    state.counters["bytes_per_face"] = static_cast<double>(sizeof(Engine::ChunkFace));
}
BENCHMARK(BM_MeshChunk)->Unit(benchmark::kMicrosecond);

// The bit planes the mesher reads, made again for a chunk after a write.
void BM_MakeBitPlanes(benchmark::State& state) {
    TerrainChunk t;
    const MeshTypeTable types(t.world->Types());
    const ChunkVoxels& voxels = *t.input.chunks[MeshInput::CentreSlot];
    ChunkBitPlanes planes;
    for (auto _ : state) {
        ChunkMesher::MakePlanes(voxels, types, planes);
        benchmark::DoNotOptimize(planes);
    }
}
BENCHMARK(BM_MakeBitPlanes)->Unit(benchmark::kMicrosecond);

void BM_RayCast(benchmark::State& state) {
    auto world = MakeSampleWorld("Bench", Quiet());
    world->Initialize();
    for (int cz = -1; cz <= 8; ++cz)
        for (int cx = -1; cx <= 8; ++cx)
            for (int cy = 0; cy <= 2; ++cy) world->GetChunk(ChunkKey{cx, cy, cz}.Centre(), true);
    // 100 units diagonally through hills, caves and lake; nothing is dense
    // enough to stop it, so every cell on the way is visited.
    const Ray ray{{0.5, 30.5, 0.5}, {0.7f, -0.1f, 0.7f}};
    VoxelHitInfo hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world->RayCast(ray, hit, 100.0f, 16));
    }
}
BENCHMARK(BM_RayCast)->Unit(benchmark::kMicrosecond);

void BM_EditAndRemesh(benchmark::State& state) {
    TerrainChunk t;
    const VoxelType* stone = t.world->Types().Find("Stone");
    const glm::dvec3 cell = glm::dvec3(t.key.MinCell()) + glm::dvec3(7.5, 9.5, 7.5);
    bool place = true;
    for (auto _ : state) {
        // Placing with refresh leaves the chunk's new mesh handed over.
        if (place) t.world->VoxelPlace(cell, stone);
        else t.world->VoxelDestroy(cell);
        place = !place;
    }
}
BENCHMARK(BM_EditAndRemesh)->Unit(benchmark::kMicrosecond);

void BM_StoreSave(benchmark::State& state) {
    TerrainChunk t;
    std::vector<ChunkVoxelsPtr> voxels;
    std::vector<StoredChunk> chunks;
    // 100 different terrain chunks, every one of them full (not uniform).
    for (int i = 0; static_cast<int>(chunks.size()) < 100; ++i) {
        VoxelChunk* c = t.world->GetChunk(ChunkKey{i % 10, 1, i / 10}.Centre(), true);
        auto copy = std::make_shared<ChunkVoxels>(c->Voxels());
        copy->Cells();
        voxels.push_back(copy);
        chunks.push_back({c->Key(), voxels.back().get(), true});
    }
    const auto dir = BenchFolder("store");
    auto opened = WorldStore::Open(dir / "bench.world.db");
    for (auto _ : state) {
        if (!opened.store->Save(chunks)) state.SkipWithError("save failed");
    }
    opened.store.reset();
    std::filesystem::remove_all(dir.parent_path());
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);

// The main thread's part of an autosave of 100 modified chunks: taking the
// snapshots and handing them to the writer thread (the writing is not timed).
void BM_StoreSaveMainThread(benchmark::State& state) {
    TerrainChunk t;
    const auto dir = BenchFolder("store-main");
    t.world->OpenStore(dir.string());
    std::vector<glm::dvec3> cells;
    for (int i = 0; i < 100; ++i) {
        t.world->GetChunk(ChunkKey{i % 10, 1, i / 10}.Centre(), true);
        cells.push_back(ChunkKey{i % 10, 1, i / 10}.Centre() + glm::dvec3(0.5));
    }
    const VoxelType* kinds[] = {t.world->Types().Find("Stone"), t.world->Types().Find("Glass")};
    StoreWriter writer;
    std::size_t saved = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const VoxelType* kind = kinds[++round % 2];
        for (const glm::dvec3& c : cells) t.world->VoxelPlace(c, kind, false, White, 1, 0, false);
        state.ResumeTiming();
        SaveJob job;
        job.store = t.world->SharedStore();
        job.chunks = t.world->SnapshotModified();
        saved = job.chunks.size();
        writer.Submit(std::move(job));
        state.PauseTiming();
        for (SaveOutcome& o : writer.Finish()) t.world->MarkSaved(o.chunks);
        state.ResumeTiming();
    }
    state.counters["chunks"] = static_cast<double>(saved);
    std::filesystem::remove_all(dir.parent_path());
}
// A fixed count: each iteration waits (untimed) for its save to land.
BENCHMARK(BM_StoreSaveMainThread)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Time until every chunk within the view distance around a new point is
// meshed and handed over, with every core working.
void BM_StreamRadius(benchmark::State& state) {
    const int viewDistance = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    std::size_t chunks = 0, bytes = 0;
    double point = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = MakeSampleWorld("Bench", Quiet(viewDistance, workers));
        world->Initialize();
        point += 10000.0;  // columns nobody has seen
        const glm::dvec3 anchor{point, 30.0, 0.0};
        state.ResumeTiming();
        do {
            world->Update(anchor);
        } while (!world->StreamingIdle());
        state.PauseTiming();
        chunks = world->RenderedChunkCount();
        bytes = world->ChunkMemoryBytes() / std::max<std::size_t>(1, world->LoadedChunkCount());
        world.reset();
        state.ResumeTiming();
    }
    state.counters["rendered_chunks"] = static_cast<double>(chunks);
    state.counters["bytes_per_chunk"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StreamRadius)
    ->Args({8, 1})
    ->Args({8, static_cast<int>(std::max(1u, std::thread::hardware_concurrency() - 1))})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
