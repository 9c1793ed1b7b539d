#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/render/ChunkMeshStore.h"

namespace {

using Engine::ChunkMeshSet;
using Engine::FaceMesh;

void AddFace(FaceMesh& mesh, int x, int y, int z, int direction) {
    Engine::FaceFields f;
    f.x = x;
    f.y = y;
    f.z = z;
    f.direction = direction;
    mesh.faces.push_back(Engine::PackFace(f));
}

// A hilly surface chunk as the mesher would give it: a top per column and
// the exposed sides between columns of different heights.
ChunkMeshSet HillyChunk(glm::ivec3 chunk) {
    ChunkMeshSet set;
    set.Origin = glm::vec3(chunk * Engine::ChunkSize);
    FaceMesh& opaque = set.Passes[0];
    const auto height = [](int x, int z) { return 5 + ((x * 7 + z * 13) % 7); };
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            const int h = height(x, z);
            AddFace(opaque, x, h - 1, z, 2);
            const int right = x < 15 ? height(x + 1, z) : 0;
            for (int y = right; y < h; ++y) AddFace(opaque, x, y, z, 0);
            const int front = z < 15 ? height(x, z + 1) : 0;
            for (int y = front; y < h; ++y) AddFace(opaque, x, y, z, 4);
        }
    return set;
}

// The main-thread cost of putting one re-meshed chunk into its region buffer:
// freeing its old slices, placing the new ones and writing them out.
void BM_UploadChunk(benchmark::State& state) {
    Engine::NullMeshDevice device;
    Engine::ChunkMeshStore store(device);
    store.SetUploadBudget(std::size_t{1} << 30);
    const ChunkMeshSet mesh = HillyChunk({0, 0, 0});
    // A full region already resident, as in play.
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) store.Submit({x, 0, z}, HillyChunk({x, 0, z}));
    store.UploadPending({});
    int next = 0;
    for (auto _ : state) {
        const glm::ivec3 chunk{next % 8, 0, (next / 8) % 8};
        ++next;
        // The mesher hands its mesh over by move: the copy is not part of the upload.
        state.PauseTiming();
        ChunkMeshSet copy = mesh;
        copy.Origin = glm::vec3(chunk * Engine::ChunkSize);
        state.ResumeTiming();
        store.Submit(chunk, std::move(copy));
        benchmark::DoNotOptimize(store.UploadPending({}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mesh.Bytes()));
    state.counters["faces"] = static_cast<double>(mesh.Passes[0].faces.size());
}
BENCHMARK(BM_UploadChunk);

// Culling and batching the world at view distance 8 (17 x 17 columns of 8
// chunks), once per frame.
void BM_CullWorldViewDistance8(benchmark::State& state) {
    Engine::NullMeshDevice device;
    Engine::ChunkMeshStore store(device);
    store.SetUploadBudget(std::size_t{1} << 30);
    for (int y = 0; y < 8; ++y)
        for (int z = -8; z <= 8; ++z)
            for (int x = -8; x <= 8; ++x) store.Submit({x, y, z}, HillyChunk({x, y, z}));
    store.UploadPending({});
    Engine::CameraView view;
    view.Position = {8.0f, 70.0f, 8.0f};
    view.Rotation = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    int drawCalls = 0;
    int chunks = 0;
    for (auto _ : state) {
        const Engine::WorldDrawList list = store.BuildDrawList(view.ViewFrustum());
        drawCalls = list.DrawCalls();
        chunks = list.ChunksDrawn;
        benchmark::DoNotOptimize(list);
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["chunks_drawn"] = chunks;
}
BENCHMARK(BM_CullWorldViewDistance8);

}  // namespace

#include "engine/core/Runtime.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/GlRenderer.h"

namespace {

// The same upload into real GL buffers (Mesa's software renderer when there
// is no GPU), including the glFinish that makes the driver do its copy.
void BM_UploadChunkGl(benchmark::State& state) {
    std::unique_ptr<Engine::SdlWindow> window;
    try {
        Engine::WindowOptions options;
        options.Width = 64;
        options.Height = 64;
        options.Offscreen = true;
        window = std::make_unique<Engine::SdlWindow>(options);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Engine::Runtime runtime;
    Engine::GlRenderer renderer(runtime, *window);
    Engine::ChunkMeshStore& store = renderer.Chunks();
    store.SetUploadBudget(std::size_t{1} << 30);
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) store.Submit({x, 0, z}, HillyChunk({x, 0, z}));
    store.UploadPending({});
    const ChunkMeshSet mesh = HillyChunk({0, 0, 0});
    int next = 0;
    for (auto _ : state) {
        const glm::ivec3 chunk{next % 8, 0, (next / 8) % 8};
        ++next;
        // The mesher hands its mesh over by move: the copy is not part of the upload.
        state.PauseTiming();
        ChunkMeshSet copy = mesh;
        copy.Origin = glm::vec3(chunk * Engine::ChunkSize);
        state.ResumeTiming();
        store.Submit(chunk, std::move(copy));
        store.UploadPending({});
        glFinish();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mesh.Bytes()));
}
BENCHMARK(BM_UploadChunkGl);

}  // namespace
