/*
 * Times whole runtime frames over a scene of 100 or 1000 objects, each with a small component and
 * an endless routine.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

struct Spinner : Engine::Component {
    float angle = 0;
    void Update() override { angle += GetTime().DeltaTime; }
};

// Suspends once per count; the counter must outlive every frame that resumes it.
Engine::Routine Tick(int& counter) {
    for (;;) {
        ++counter;
        co_await Engine::NextFrame();
    }
}

// The engine's own cost of one frame with N components, each running a routine.
void BM_CoreFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Scenes().Register("Bench", [](Engine::Scene&) {});
    runtime.Scenes().LoadImmediately("Bench");
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto& spinner = runtime.ActiveScene().CreateObject("o").AddComponent<Spinner>();
        spinner.StartRoutine(Tick(counter));
    }
    for (auto _ : state) {
        runtime.Frame(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(counter);
    // Counts components, not frames: 1000 iterations with 100 components make 100,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CoreFrame)->Arg(100)->Arg(1000);

}  // namespace
