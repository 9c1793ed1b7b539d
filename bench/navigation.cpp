/*
 * Times three parts of navigation on generated ground: rebuilding one tile, finding a path and
 * moving a group of agents. The rebuild works on its own cells, while the other two share one mesh
 * that BuiltMesh completes on first use, outside the timed loops.
 */
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBuilder.h"

namespace {

// Rolling blocky ground with a few pillars, like a stretch of landscape.
class HillCells final : public Engine::NavCellSource {
public:
    // Writes with x running fastest, then z, then y; the loops must keep this nesting, as i simply
    // counts up through out.Solid.
    void ReadSolidCells(Engine::SolidCells& out) const override {
        std::size_t i = 0;
        for (int y = 0; y < out.Size.y; ++y)
            for (int z = 0; z < out.Size.z; ++z)
                for (int x = 0; x < out.Size.x; ++x) {
                    const glm::ivec3 c = out.Min + glm::ivec3(x, y, z);
                    // The two waves add between -4 and 4, so ground lies from 4 to 12; at x = 0, z
                    // = 0 it is 8 + 0 + 2 = 10.
                    const int ground = 8 + static_cast<int>(std::lround(2.0 * std::sin(c.x * 0.3) + 2.0 * std::cos(c.z * 0.25)));
                    const bool pillar = (c.x % 7 == 0) && (c.z % 5 == 0) && c.y <= ground + 3;
                    out.Solid[i++] = c.y <= ground || pillar || (Edited && c.x == 8 && c.z == 8 && c.y == ground + 1);
                }
    }
    bool Edited = false;
};

Engine::NavBounds Area() {
    Engine::NavBounds b;
    b.TilesX = b.TilesZ = 3;
    b.MinY = 0;
    b.MaxY = 32;
    return b;
}

// What a block edit costs: copying the tile's cells on the main thread and
// building it (on the worker in the game).
void BM_NavTileRebuild(benchmark::State& state) {
    const Engine::NavSettings settings;
    const Engine::NavBounds bounds = Area();
    HillCells cells;
    for (auto _ : state) {
        // Flips one block on top of the ground at x = 8, z = 8, so successive passes build from
        // different cells.
        cells.Edited = !cells.Edited;
        Engine::SolidCells box = Engine::TileInputBox(settings, bounds, {1, 1});
        cells.ReadSolidCells(box);
        auto tile = Engine::BuildNavTile(settings, bounds, {1, 1}, box);
        benchmark::DoNotOptimize(tile);
    }
}
BENCHMARK(BM_NavTileRebuild)->Unit(benchmark::kMillisecond);

Engine::NavMesh& BuiltMesh(HillCells& cells) {
    // Both are static, so only the first call's cells reach the mesh and later calls get the same
    // finished one.
    static Engine::NavMesh mesh({}, Area(), cells);
    static bool built = false;
    if (!built) {
        // Update has to be called until the mesh is both ready and settled, so the first caller
        // waits here.
        mesh.RebuildAll();
        while (!(mesh.Ready() && mesh.Settled())) mesh.Update(0.0f);
        built = true;
    }
    return mesh;
}

void BM_NavPathQuery(benchmark::State& state) {
    static HillCells cells;
    Engine::NavMesh& mesh = BuiltMesh(cells);
    for (auto _ : state) benchmark::DoNotOptimize(mesh.FindPath({2.5f, 12.0f, 2.5f}, {45.5f, 12.0f, 45.5f}));
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);

// 20 agents pursuing a moving goal: the navigation share of a frame.
void BM_EnemyStep(benchmark::State& state) {
    static HillCells cells;
    Engine::NavMesh& mesh = BuiltMesh(cells);
    std::vector<Engine::NavAgentId> agents;
    // Starts the agents in a grid of five by four, 2 units apart.
    for (int i = 0; i < 20; ++i)
        agents.push_back(mesh.AddAgent({4.5f + static_cast<float>(i % 5) * 2.0f, 12.0f, 4.5f + static_cast<float>(i / 5) * 2.0f}, {}));
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // The goal circles (24, 24) at radius 10, one lap in about 377 iterations.
        const glm::vec3 goal{24.0f + 10.0f * std::sin(t), 12.0f, 24.0f + 10.0f * std::cos(t)};
        for (Engine::NavAgentId id : agents) mesh.SetDestination(id, goal);
        mesh.Update(1.0f / 60.0f);
    }
    // The mesh outlives this function, so agents left behind would add to the cost of later runs.
    for (Engine::NavAgentId id : agents) mesh.RemoveAgent(id);
}
BENCHMARK(BM_EnemyStep)->Unit(benchmark::kMicrosecond);

}  // namespace
