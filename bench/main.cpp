// The benchmarks' own main: the JSON or table of results is all that goes to
// standard output; the game's log lines go to standard error.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    Engine::Log::SendToStandardError();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
