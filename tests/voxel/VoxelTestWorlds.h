#pragma once
#include <memory>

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

// Steps the world around an anchor until nothing is left to stream.
inline int StreamUntilIdle(VoxelWorld& world, const glm::dvec3& anchor, int maxFrames = 20000) {
    int frames = 0;
    do {
        world.Update(anchor);
        ++frames;
    } while (!world.StreamingIdle() && frames < maxFrames);
    return frames;
}

}  // namespace Voxel::Testing
