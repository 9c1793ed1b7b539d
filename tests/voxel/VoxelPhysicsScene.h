#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/SampleTerrain.h"

namespace Voxel {

// A streamed sample world and the engine's physics in one headless scene,
// anchored high above the terrain so the cells a test uses are in the air.
class VoxelPhysicsScene : public ::testing::Test {
protected:
    // Builds the scene (with whatever `addObjects` puts in it) and streams
    // until the world is idle.
    void LoadWorld(const std::string& name, const std::function<void(Engine::Scene&)>& addObjects = {}) {
        runtime.Scenes().Register(name, [this, name, addObjects](Engine::Scene& scene) {
            env = &scene.CreateObject("World").AddComponent<VoxelEnvironment>();
            WorldOptions o;
            o.viewDistance = 2;
            o.workerThreads = 2;
            env->SetWorld(MakeSampleWorld(name, o));
            env->anchor = &scene.CreateObject("Anchor");
            env->anchor->GetTransform().SetPosition({8.0f, 40.0f, 8.0f});
            if (addObjects) addObjects(scene);
        });
        runtime.Scenes().LoadImmediately(name);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            runtime.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!(env->initialized() && env->World().StreamingIdle()) && std::chrono::steady_clock::now() < deadline);
        ASSERT_TRUE(env->World().StreamingIdle());
    }

    Engine::Runtime runtime;
    VoxelEnvironment* env = nullptr;
};

}  // namespace Voxel
