/*
 * Times a neighbour search over a large box, starting from a cell near its middle.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "game/building/NeighbourSearch.h"

namespace {

// A 20 × 25 × 10 box of 5,000 bits, every one unshown.
Brickvale::SearchModel BigModel() {
    Brickvale::SearchModel model{20, 10, 25, {}};
    for (int i = 0; i < 20 * 25 * 10; ++i) model.CellOfBit.push_back(i);
    return model;
}

void BM_NeighbourSearch(benchmark::State& state) {
    const Brickvale::SearchModel model = BigModel();
    const std::vector<int> all = model.CellOfBit;
    // 10 + 20 × 137 = 2750, within the cell numbers 0 to 4999.
    const int centre = 10 + 20 * (12 + 25 * 5);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets a full list, copied while the clock is paused.
        std::vector<int> remaining = all;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Brickvale::SearchNeighbourBits(model, centre, remaining));
    }
}
BENCHMARK(BM_NeighbourSearch);

}  // namespace
