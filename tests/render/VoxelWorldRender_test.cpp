/*
 * Loads a small generated voxel world into the render fixture and judges the result by frame
 * statistics and sampled pixels. The texture layers go into the atlas before the scene is loaded.
 * Frames are then run until neither the world's streaming nor the renderer's chunk queue has work
 * left, and the last render after that supplies both the statistics and the pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "tests/render/RenderFixture.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"
#include "voxel/world/SampleTerrain.h"

namespace Engine::Testing {
namespace {

// The sample world's types use texture layers 0..10 and colour them by tint:
// light, distinct faces in that order.
void AddSampleLayers(BlockTextureAtlas& atlas) {
    // Position decides both the name and the order of adding: GrassTop becomes layer0 and Flower
    // layer10. An entry put in the middle would shift every later one away from the layer its
    // block types use.
    const FaceTextureDesc faces[] = {
        {TexturePattern::GrassTop, 0xf0f0f0, 0}, {TexturePattern::Noise, 0xe8e8e8, 0},
        {TexturePattern::Noise, 0xe0e0e0, 0},    {TexturePattern::Sand, 0xf4f4f4, 0},
        {TexturePattern::Grain, 0xe8e8e8, 0},    {TexturePattern::Cobble, 0xd0d0d0, 0},
        {TexturePattern::Water, 0xffffff, 0},    {TexturePattern::Leaves, 0xeeeeee, 0},
        {TexturePattern::Glass, 0xffffff, 0},    {TexturePattern::Plant, 0xf0f0f0, 0},
        {TexturePattern::Flower, 0, 0xffd040},
    };
    int i = 0;
    for (const FaceTextureDesc& f : faces) atlas.Add(BlockTextureDesc::Uniform("layer" + std::to_string(i++), f));
}

TEST_F(RenderFixture, StreamedVoxelWorldIsDrawnFromRegionBuffers) {
    AddSampleLayers(_renderer->BlockAtlas());
    _renderer->SetCameraOverride(std::nullopt);
    _runtime->Scenes().Register("Sample", [](Scene& scene) {
        GameObject& world = scene.CreateObject("Voxel World");
        Voxel::WorldOptions options;
        options.viewDistance = 4;
        options.workerThreads = 2;
        auto& environment = world.AddComponent<Voxel::VoxelEnvironment>();
        environment.SetWorld(Voxel::MakeSampleWorld("Sample", options));
        environment.loadSavedGame = false;
        world.AddComponent<Voxel::VoxelRenderBinding>();
        Camera& camera = CreateOverviewCamera(scene, {0.0f, 44.0f, 0.0f}, 14.0f);
        environment.anchor = &camera.GetGameObject();
    });
    ASSERT_TRUE(_runtime->Scenes().LoadImmediately("Sample"));
    auto* environment = _runtime->ActiveScene().FindObjectOfType<Voxel::VoxelEnvironment>();
    ASSERT_NE(environment, nullptr);
    int rendered = 0;
    // Attached after the load, so the count covers only chunks reported from here on.
    environment->World().OnChunkRendered.AddListener([&](Voxel::VoxelChunk&) { ++rendered; });

    int frames = 0;
    // Both conditions are needed, since an idle world can still leave chunks pending in the
    // renderer. The cap of 3000 ends a world that never settles, and the expectations below then
    // decide.
    do {
        RenderFrames();
    } while ((!environment->World().StreamingIdle() || _renderer->Chunks().PendingCount() > 0) && ++frames < 3000);
    RenderFrames();
    SaveForInspection("voxel_world");

    const FrameStats stats = _renderer->LastFrameStats();
    EXPECT_GT(rendered, 50);
    EXPECT_GT(stats.ChunksDrawn, 20);
    EXPECT_LE(stats.DrawCalls, 300);
    EXPECT_GT(stats.Triangles, 5000u);
    EXPECT_TRUE(At(kWidth / 2, 2).b > 150) << "sky at the top";
    // The lower middle of the view is landscape, not sky or the void.
    const Pixel ground = At(kWidth / 2, kHeight - 10);
    // Sky here means blue above 150 and more than 20 above red: (120,160,210) would fail, grey
    // (200,200,200) passes. The sum on the next line rules out a nearly black void.
    EXPECT_FALSE(ground.b > 150 && ground.b > ground.r + 20) << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_GT(ground.r + ground.g + ground.b, 60);
}

}  // namespace
}  // namespace Engine::Testing
