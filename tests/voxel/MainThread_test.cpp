#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

// Calls a worker must never make: debug builds stop at the first one.
TEST(VoxelWorldDeathTest, MainThreadCallsFromAWorkerStopADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled into debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the world runs worker threads
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    const std::function<void()> calls[] = {
        [&] { world->Update({0.0, 0.0, 0.0}); },
        [&] { world->VoxelPlace({1.5, 1.5, 1.5}, stone); },
        [&] { (void)world->GetCell({0, 0, 0}); },
        [&] { (void)world->StreamingIdle(); },
    };
    for (const auto& call : calls) {
        EXPECT_DEATH(
            {
                std::thread worker(call);
                worker.join();
            },
            "_mainThread.IsCurrent");
    }
    // The same calls from the main thread are fine.
    for (const auto& call : calls) call();
#endif
}

}  // namespace
}  // namespace Voxel
