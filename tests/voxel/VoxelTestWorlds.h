#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "voxel/world/SampleTerrain.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel::Testing {

// A world with the sample types and no generator: every chunk starts empty,
// so a test builds exactly the voxels it needs.
inline std::unique_ptr<VoxelWorld> EmptyWorld(WorldOptions options = {}) {
    WorldDefinition def;
    def.Name = "Empty";
    def.minHeight = -16;
    def.maxHeight = 32;
    options.workerThreads = options.workerThreads > 0 ? options.workerThreads : 1;
    auto world = std::make_unique<VoxelWorld>(std::move(def), options);
    AddSampleContent(*world);
    world->Initialize();
    return world;
}

inline const VoxelType* Type(VoxelWorld& w, const char* name) { return w.Types().Find(name); }

// Steps the world around an anchor, frame by frame, until nothing is left to
// stream (or a minute passes). Frames are paced like play: the main thread
// never waits for the workers, so without pacing a busy machine would see
// thousands of empty frames go by.
inline int StreamUntilIdle(VoxelWorld& world, const glm::dvec3& anchor) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int frames = 0;
    do {
        world.Update(anchor);
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    } while (!world.StreamingIdle() && std::chrono::steady_clock::now() < deadline);
    return frames;
}

}  // namespace Voxel::Testing
