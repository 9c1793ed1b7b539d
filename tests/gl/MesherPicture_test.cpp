#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ChunkFace.h"
#include "tests/gl/RenderFixture.h"
#include "tests/gl/SampleLayers.h"
#include "voxel/meshing/ChunkMesher.h"
#include "voxel/world/SampleTerrain.h"

// The packed, merged faces as the GPU expands them must look exactly like the
// same faces drawn one cell at a time from plain vertices (the form the
// mesher's pinned digests check against the mesher that wrote every face on
// its own).
namespace Engine::Testing {
namespace {

class MesherPicture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        AddSampleLayers(_renderer->BlockAtlas());
        WaterSettings still;
        still.WaveAmplitude = 0.0f;  // both pictures are taken at different times
        _renderer->SetWater(still);
        Voxel::WorldOptions options;
        options.workerThreads = 1;
        _world = Voxel::MakeSampleWorld("Picture", options);
        _world->Initialize();
    }

    Voxel::MeshInput InputFor(const Voxel::ChunkKey& key) {
        Voxel::MeshInput input;
        input.key = key;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    input.chunks[static_cast<std::size_t>(Voxel::MeshInput::Slot(dx, dy, dz))] =
                        _world->GetChunk(key.Offset(dx, dy, dz).Centre(), true)->Snapshot();
        return input;
    }

    // Slabs, glass, shallow water, tinted stone and outline voxels over one chunk.
    void Scatter(const Voxel::ChunkKey& key) {
        const char* names[] = {"Stone Slab", "Stone Slab Top", "Stone Trans", "Stone", "Glass", "Water", "Leaves"};
        std::uint32_t seed = 99;
        auto next = [&seed](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        const glm::ivec3 min = key.MinCell();
        for (int i = 0; i < 600; ++i) {
            const glm::ivec3 cell = min + glm::ivec3(static_cast<int>(next(16)), static_cast<int>(next(16)),
                                                     static_cast<int>(next(16)));
            const Voxel::VoxelType* t = _world->Types().Find(names[next(std::size(names))]);
            ASSERT_NE(t, nullptr);
            Voxel::VoxelCell v{t->Index, t->Opacity, 0, Voxel::White};
            if (t->IsWater()) v.SetWaterLevel(static_cast<std::uint8_t>(1 + next(15)));
            if (next(4) == 0) v.Tint = Voxel::MakeColor(static_cast<std::uint8_t>(next(256)), 90, 200);
            _world->GetChunk(glm::dvec3(cell) + 0.5, true)->Set(Voxel::LocalIndex(cell), v);
        }
    }

    std::unique_ptr<Voxel::VoxelWorld> _world;
};

TEST_F(MesherPicture, MergedPackedFacesLookLikeSingleCellFaces) {
    const Voxel::ChunkKey keys[] = {{2, 1, 3}, {1, 1, 3}, {3, 1, 3}, {2, 1, 4}, {3, 1, 4}, {2, 0, 3}};
    Scatter({3, 1, 4});
    Voxel::ChunkMesher mesher(std::make_shared<Voxel::MeshTypeTable>(_world->Types()));
    std::vector<Voxel::ChunkMesh> meshes;
    std::size_t quads = 0, cellFaces = 0;
    for (const Voxel::ChunkKey& key : keys) {
        meshes.push_back(mesher.Build(InputFor(key)));
        for (const FaceMesh& pass : meshes.back().Passes) {
            quads += pass.faces.size();
            cellFaces += ExpandToCellFaces(pass.faces).indices.size() / 6;
        }
    }
    ASSERT_LT(quads, cellFaces) << "some faces were merged";

    // Over the chunks, looking down across them.
    _view.Position = {40.0f, 38.0f, 36.0f};
    _view.Rotation = QuatFromEulerDegrees({35.0f, 10.0f, 0.0f});
    _renderer->SetCameraOverride(_view);

    // The packed faces through the region buffers.
    _renderer->Chunks().SetUploadBudget(std::size_t{1} << 30);
    for (Voxel::ChunkMesh& mesh : meshes) {
        ChunkMeshSet set;
        set.Origin = glm::vec3(mesh.Origin);
        set.Passes = mesh.Passes;
        _renderer->Chunks().Submit({mesh.Key.X, mesh.Key.Y, mesh.Key.Z}, std::move(set));
    }
    RenderFrames(2);
    SaveForInspection("mesher_packed");
    EXPECT_EQ(_renderer->LastFrameStats().ChunksDrawn, static_cast<int>(std::size(keys)));
    const std::vector<std::uint8_t> packed = _pixels;

    // The same faces one cell at a time, as meshes of plain vertices, far chunks first
    // so translucent faces blend in the order the region draw uses.
    _renderer->Chunks().Clear();
    struct Drawn {
        MeshId mesh;
        glm::mat4 transform;
        MeshPass pass;
        float distance;
    };
    std::vector<Drawn> drawn;
    for (const Voxel::ChunkMesh& mesh : meshes) {
        const glm::vec3 origin(mesh.Origin);
        const glm::vec3 d = origin + 8.0f - _view.Position;
        for (std::size_t p = 0; p < mesh.Passes.size(); ++p) {
            if (mesh.Passes[p].Empty()) continue;
            drawn.push_back({_renderer->CreateMesh(ExpandToCellFaces(mesh.Passes[p].faces)),
                             glm::translate(glm::mat4(1.0f), origin), static_cast<MeshPass>(p), glm::dot(d, d)});
        }
    }
    std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.distance > b.distance; });
    for (int frame = 0; frame < 2; ++frame) {
        for (const Drawn& d : drawn) _renderer->DrawMesh(d.mesh, d.transform, d.pass);
        RenderFrames();
    }
    SaveForInspection("mesher_cells");
    EXPECT_EQ(_renderer->LastFrameStats().ChunksDrawn, 0);

    auto distance = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    const std::uint8_t* sky = packed.data() + (packed.size() / 4 - kWidth) * 4;  // a corner showing only the sky
    std::size_t differ = 0, ground = 0;
    for (std::size_t i = 0; i < packed.size(); i += 4) {
        differ += distance(&packed[i], &_pixels[i]) > 24;
        ground += distance(&packed[i], sky) > 30;
    }
    const std::size_t pixels = packed.size() / 4;
    EXPECT_GT(ground, pixels / 2) << "the chunks fill most of the picture";
    // Swaying plants move with the clock; nothing else may differ.
    EXPECT_LT(differ, pixels / 500) << differ << " of " << pixels << " pixels differ";
}

}  // namespace
}  // namespace Engine::Testing
