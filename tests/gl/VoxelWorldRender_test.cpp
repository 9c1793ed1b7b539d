/*
 * Draws voxel content with the real renderer and judges it by pixels, frame statistics and mesh
 * data. The largest test loads a scene where a VoxelEnvironment streams a sample world and a
 * VoxelRenderBinding carries it to the renderer, then follows highlight, fog and an origin shift
 * to the screen. The others turn a model into an outline mesh or a block type into an icon
 * texture. Pixels are compared with a frame taken before the change, so the order of RenderFrames
 * calls matters.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "tests/gl/RenderFixture.h"
#include "tests/gl/SampleLayers.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelRenderBinding.h"
#include "voxel/world/SampleTerrain.h"

namespace Engine::Testing {
namespace {

TEST_F(RenderFixture, StreamedVoxelWorldIsDrawnFromRegionBuffers) {
    AddSampleLayers(_renderer->BlockAtlas());
    // Gives up the fixed camera, so the camera made by the scene below decides the view.
    _renderer->SetCameraOverride(std::nullopt);
    // Registers a builder under a name; the objects are made when LoadImmediately asks for that
    // name.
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
    // Attached before the first frame is rendered, so the chunks that appear during the loop below
    // are counted.
    environment->World().OnChunkRendered.AddListener([&](Voxel::VoxelChunk&) { ++rendered; });

    int frames = 0;
    // Two queues have to run dry: the world's streaming and the renderer's pending chunks. The
    // limit of 3000 frames ends a stuck run, and the expectations below then judge what is there.
    do {
        RenderFrames();
    } while ((!environment->World().StreamingIdle() || _renderer->Chunks().PendingCount() > 0) && ++frames < 3000);
    // One more frame after both queues are empty, so the picture and the statistics describe the
    // settled world.
    RenderFrames();
    SaveForInspection("voxel_world");

    const FrameStats stats = _renderer->LastFrameStats();
    EXPECT_GT(rendered, 50);
    EXPECT_GT(stats.ChunksDrawn, 20);
    // An upper limit, unlike its neighbours: many chunks should be drawn with few calls.
    EXPECT_LE(stats.DrawCalls, 300);
    EXPECT_GT(stats.Triangles, 5000u);
    EXPECT_TRUE(At(kWidth / 2, 2).b > 150) << "sky at the top";
    // The lower middle of the view is landscape, not sky or the void.
    const Pixel ground = At(kWidth / 2, kHeight - 10);
    EXPECT_FALSE(ground.b > 150 && ground.b > ground.r + 20) << ground.r << "," << ground.g << "," << ground.b;
    // Rules out the nearly black pixel that an empty view could leave, which the sky check above
    // would let through.
    EXPECT_GT(ground.r + ground.g + ground.b, 60);

    // The world's voxel highlight and fog reach the screen through the binding.
    Voxel::VoxelWorld& world = environment->World();
    _view = _renderer->CurrentView();  // the scene's camera, for the projections below
    // Aims three quarters of the way down the picture, where landscape is expected, so the ray has
    // something to hit.
    const Ray centre = _view.ScreenPointToRay({kWidth / 2.0f, kHeight * 0.75f});
    Voxel::VoxelHitInfo hit;
    ASSERT_TRUE(world.RayCast({glm::dvec3(centre.Origin), glm::dvec3(centre.Direction)}, hit, 200.0f));
    // The face the ray hit: the highlight's edges of 10 px cover a face this small on screen.
    const glm::vec3 face = glm::vec3(hit.voxelCenter) + hit.normal * 0.5f;
    // Half a normal from the voxel's centre is the middle of the hit face: centre {3.5, 7.5, 2.5}
    // with normal {0, 1, 0} gives {3.5, 8, 2.5}.
    const Pixel before = AtWorld(face);
    world.VoxelHighlight(hit, {1.0f, 1.0f, 1.0f, 1.0f}, 10.0f);
    RenderFrames();
    const Pixel lit = AtWorld(face);
    EXPECT_TRUE(lit.r > 200 && lit.g > 200 && lit.b > 200) << lit.r << "," << lit.g << "," << lit.b;
    EXPECT_GT(lit.DistanceTo(before), 80) << "white edges round the targeted voxel";
    world.Fog().SetDistance(40.0f);
    // A frame has to pass before the renderer's fog is compared with the world's.
    RenderFrames();
    EXPECT_FLOAT_EQ(_renderer->Fog().Distance, 40.0f);
    EXPECT_FLOAT_EQ(_renderer->Fog().Parameters.y, world.Fog().globalFogParameters.y);

    // An origin shift moves the scene and the pivot together: the picture stays.
    world.VoxelHighlight(false);
    // The reference frame is drawn without the highlight and with the new fog, so the shift is the
    // one deliberate change between the two pictures.
    RenderFrames();
    // A copy, because the next RenderFrames replaces _pixels.
    const std::vector<std::uint8_t> beforeShift = _pixels;
    GameObject* camera = _runtime->ActiveScene().Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    // The callback takes the shift off the camera's position: x = 10, z = 5 becomes x = -54, z =
    // 37.
    ASSERT_TRUE(world.ShiftOrigin({64.0, 0.0, -32.0}, [&](const glm::dvec3& shift) {
        camera->GetTransform().SetPosition(camera->GetTransform().Position() - glm::vec3(shift));
    }));
    RenderFrames();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        // Adds 0 or 1 per pixel, going by red and green together.
        changed += std::abs(_pixels[i] - beforeShift[i]) + std::abs(_pixels[i + 1] - beforeShift[i + 1]) > 30;
    }
    // At 480 x 270 there are 129600 pixels, so fewer than 2592 may differ.
    EXPECT_LT(changed, _pixels.size() / 4 / 50) << "under 2% of the pixels differ (waving plants and water)";
}

TEST(VoxelRenderBinding, ModelOutlineMeshShowsOnlyTheOuterFaces) {
    Voxel::VoxelType brick;
    brick.Name = "Bricks Trans";
    brick.ForAutoBuilding = true;
    // Layer 2 stands at index 2 alone, the top face, so a mix-up of faces shows in the layer check
    // below.
    brick.Textures = {1, 1, 2, 3, 1, 1};
    Voxel::ModelDefinition model;
    model.sizeX = 2;
    model.sizeY = 1;
    model.sizeZ = 1;
    model.bits = {{0, &brick}, {1, &brick}};
    const MeshData mesh = Voxel::MeshModelOutline(model, Voxel::White);
    // Two cubes have 12 faces, and the two that touch are left out. Each remaining face is two
    // triangles, six indices.
    EXPECT_EQ(mesh.indices.size(), 10u * 6u) << "two cubes side by side: 10 faces";
    for (const VoxelVertex& v : mesh.vertices) {
        EXPECT_EQ(v.flags & 1, 1) << "drawn as outline";
        // The top byte of the tint is its alpha, where 255 would be opaque.
        EXPECT_LT(v.tint >> 24, 255u) << "translucent";
        if (v.normal == 2) {
            EXPECT_EQ(v.layer, 2) << "the top face keeps its own texture";
        }
    }
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(RenderFixture, VoxelTypeIconsShowTheTintedCubeOnTheOverlay) {
    Voxel::VoxelType wool;
    wool.Name = "Red Wool";
    // A plain white layer, so the colour of the icon comes from the tint and the shading.
    wool.Textures = _renderer->BlockAtlas().Add(BlockTextureDesc::Uniform("Plain", {TexturePattern::Plain, 0xffffff, 0}));
    wool.TintColor = Voxel::MakeColor(220, 40, 30);
    const TextureId icon = Voxel::CreateVoxelTypeIcon(*_renderer, wool, 64);
    // The white texture is what a failed icon returns, as the end of this test shows.
    ASSERT_NE(icon, kWhiteTexture);

    DrawList2D list;
    const std::uint32_t white = 0xffffffffu;
    // A square of 128 pixels from {100, 50} to {228, 178}, which shows the 64-pixel icon at twice
    // its size.
    list.vertices = {{100, 50, 0, 0, white}, {228, 50, 1, 0, white}, {228, 178, 1, 1, white}, {100, 178, 0, 1, white}};
    list.indices = {0, 1, 2, 0, 2, 3};
    list.commands = {{icon, 0, 6}};
    RenderFrames();
    // The background before the overlay is submitted. A clear corner must leave it as it is.
    const Pixel corner = At(102, 52);
    _renderer->SubmitOverlay(list);
    RenderFrames();
    EXPECT_LT(At(102, 52).DistanceTo(corner), 4) << "the icon's corners are clear";
    const Pixel top = At(164, 75), left = At(125, 140), right = At(200, 140);
    EXPECT_TRUE(top.r > 200 && top.g < 60) << "red top " << top.r << "," << top.g << "," << top.b;
    EXPECT_GT(top.r, left.r);
    // One tint, three shades: the top is lightest, then the left side, then the right.
    EXPECT_GT(left.r, right.r) << "shaded sides";

    Voxel::VoxelType unknown;
    // Layer 999 is not in the atlas, so there is nothing to draw an icon from.
    unknown.Textures.fill(999);
    EXPECT_EQ(Voxel::CreateVoxelTypeIcon(*_renderer, unknown), kWhiteTexture);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(RenderFixture, ModelOutlinePreviewTurnsAboutItsCorner) {
    Voxel::VoxelType bricks;
    bricks.Name = "Bricks Trans";
    bricks.ForAutoBuilding = true;
    bricks.Textures = *_atlas.Find("Bricks");
    Voxel::ModelDefinition model;  // a row of four cells along +x
    model.sizeX = 4;
    model.sizeY = 1;
    model.sizeZ = 1;
    for (int i = 0; i < 4; ++i) model.bits.push_back({i, &bricks});
    const MeshId mesh = _renderer->CreateMesh(Voxel::MeshModelOutline(model, Voxel::White));

    const glm::vec3 corner{-1.0f, 9.0f, 12.0f};
    const glm::vec3 alongX = corner + glm::vec3(3.5f, 0.5f, 0.5f);   // last cell unturned
    const glm::vec3 alongZ = corner + glm::vec3(0.5f, 0.5f, -3.5f);  // last cell turned 90° (+x goes to -z)
    RenderFrames();
    const Pixel skyX = AtWorld(alongX), skyZ = AtWorld(alongZ);

    // The matrix turns first and moves second, so the model turns about its own origin. At 90
    // degrees the local point {3.5, 0.5, 0.5} goes to {0.5, 0.5, -3.5}, which is alongZ.
    const auto draw = [&](float degrees) {
        _renderer->DrawMesh(mesh, glm::rotate(glm::translate(glm::mat4(1.0f), corner), glm::radians(degrees),
                                              glm::vec3(0, 1, 0)),
                            MeshPass::Outline);
        RenderFrames();
    };
    draw(0.0f);
    EXPECT_GT(AtWorld(alongX).DistanceTo(skyX), 20);
    EXPECT_LT(AtWorld(alongZ).DistanceTo(skyZ), 6);
    draw(90.0f);
    // The unturned row must be gone: a DrawMesh request does not carry over into later frames.
    EXPECT_LT(AtWorld(alongX).DistanceTo(skyX), 6);
    EXPECT_GT(AtWorld(alongZ).DistanceTo(skyZ), 20);
    // The test made this mesh, so it gives it back after the last draw.
    _renderer->DestroyMesh(mesh);
}

}  // namespace
}  // namespace Engine::Testing
