/*
 * Drives the chunk mesh store through its cycle: submit meshes, upload them under a byte budget,
 * then build a draw list for a frustum. Submitted chunks are not drawn until UploadPending has
 * run, so the tests call it before looking at draws. A null device stands in for the GPU, and one
 * test uses a device that records index buffer sizes. The meshes are mostly synthetic quads, since
 * counts, order and ranges matter here and not the shapes.
 */
#include "engine/render/ChunkMeshStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/engine/render/BlockGrid.h"

namespace Engine {
namespace {

// One quad in each of the given passes.
ChunkMeshSet QuadsIn(glm::ivec3 chunk, std::initializer_list<MeshPass> passes, int quads = 1) {
    ChunkMeshSet set;
    set.Origin = glm::vec3(chunk * ChunkSize);
    for (MeshPass pass : passes) {
        FaceMesh& m = set.Passes[static_cast<std::size_t>(pass)];
        for (int q = 0; q < quads; ++q) {
            FaceFields f;
            // Positions repeat after 16 quads so that x stays small; a count of 50 is about mesh
            // size, not distinct faces.
            f.x = q % 16;
            f.y = 8;
            f.direction = 2;
            m.faces.push_back(PackFace(f));
        }
    }
    return set;
}

// The camera keeps its default rotation, looking along +z, unless the caller turns it.
CameraView ViewFrom(glm::vec3 position, float far = 1000.0f) {
    CameraView v;
    v.Position = position;
    v.FarClip = far;
    return v;
}

TEST(ChunkMeshStore, UploadsNearestFirstWithinTheBudgetAndReportsEachChunk) {
    NullMeshDevice device;
    ChunkMeshStore store(device);
    std::vector<glm::ivec3> reported;
    // Registered before any upload, so the list holds every chunk in the order it was reported.
    store.ChunkUploaded.AddListener([&](glm::ivec3 c) { reported.push_back(c); });
    for (int x = 0; x < 6; ++x) store.Submit({x, 0, 0}, QuadsIn({x, 0, 0}, {MeshPass::Opaque}, 50));
    // Measured from an equal mesh, so the budget below fits exactly two chunks whatever a packed
    // face costs.
    const std::size_t perChunk = QuadsIn({0, 0, 0}, {MeshPass::Opaque}, 50).Bytes();
    store.SetUploadBudget(perChunk * 2);

    const auto first = store.UploadPending({100.0f, 8.0f, 8.0f});  // nearest the far end
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], glm::ivec3(5, 0, 0));
    EXPECT_EQ(first[1], glm::ivec3(4, 0, 0));
    EXPECT_EQ(store.PendingCount(), 4u);
    EXPECT_TRUE(store.IsUploaded({5, 0, 0}));
    EXPECT_FALSE(store.IsUploaded({0, 0, 0}));
    EXPECT_EQ(reported, first);

    store.SetUploadBudget(1);  // less than a chunk: still one per frame
    EXPECT_EQ(store.UploadPending({0, 0, 0}).size(), 1u);
    store.SetUploadBudget(std::size_t{1} << 30);
    // Six chunks less the two and the one already uploaded leave three, which all fit in the large
    // budget.
    EXPECT_EQ(store.UploadPending({0, 0, 0}).size(), 3u);
    EXPECT_EQ(store.ResidentCount(), 6u);
    EXPECT_EQ(reported.size(), 6u);
}

TEST(ChunkMeshStore, ReplacingAndRemovingChunksKeepsTheDrawsRight) {
    NullMeshDevice device;
    ChunkMeshStore store(device);
    const Frustum all = ViewFrom({8, 8, -40}).ViewFrustum();
    store.Submit({0, 0, 0}, QuadsIn({0, 0, 0}, {MeshPass::Opaque, MeshPass::Water}, 3));
    store.Submit({1, 0, 0}, QuadsIn({1, 0, 0}, {MeshPass::Opaque}, 2));
    store.UploadPending({0, 0, 0});
    WorldDrawList list = store.BuildDrawList(all);
    EXPECT_EQ(list.ChunksDrawn, 2);
    // Two triangles per quad: three opaque and three water quads in the first chunk and two in the
    // second make 16.
    EXPECT_EQ(list.Triangles, 2u * (3 + 3 + 2));
    EXPECT_EQ(list.DrawCalls(), 2) << "both chunks share one region: one opaque and one water draw";

    // A re-mesh without water replaces the chunk's old slices.
    store.Submit({0, 0, 0}, QuadsIn({0, 0, 0}, {MeshPass::Opaque}, 1));
    store.UploadPending({0, 0, 0});
    list = store.BuildDrawList(all);
    EXPECT_EQ(list.Triangles, 2u * (1 + 2));
    EXPECT_TRUE(list.Passes[static_cast<std::size_t>(MeshPass::Water)].empty());

    // Removal shows in the next draw list without another upload.
    store.Remove({1, 0, 0});
    list = store.BuildDrawList(all);
    EXPECT_EQ(list.ChunksDrawn, 1);
    store.Remove({0, 0, 0});
    // Removing the last chunk must release its region too, not leave an empty one behind.
    EXPECT_EQ(store.RegionCount(), 0u);
    EXPECT_EQ(store.BuildDrawList(all).DrawCalls(), 0);
}

TEST(ChunkMeshStore, CullsChunksOutsideTheView) {
    NullMeshDevice device;
    ChunkMeshStore store(device);
    for (int z = -4; z <= 4; ++z) store.Submit({0, 0, z}, QuadsIn({0, 0, z}, {MeshPass::Opaque}));
    store.SetUploadBudget(std::size_t{1} << 30);
    store.UploadPending({});
    // Looking along +z from the middle: the chunks behind are culled.
    const WorldDrawList list = store.BuildDrawList(ViewFrom({8, 8, 8}).ViewFrustum());
    EXPECT_EQ(list.ChunksDrawn, 5) << "chunks 0..4";
    // A world offset moves everything out of view.
    EXPECT_EQ(store.BuildDrawList(ViewFrom({8, 8, 8}).ViewFrustum(), {0, 5000, 0}).ChunksDrawn, 0);
}

TEST(ChunkMeshStore, DefaultViewDistanceStaysWithinTheDrawCallBudget) {
    NullMeshDevice device;
    ChunkMeshStore store(device);
    store.SetUploadBudget(std::size_t{1} << 30);
    // View distance 8 around the camera, 8 chunks high, every pass in use
    // and the camera off the region grid (the worst case for region counts).
    const glm::ivec3 centre{3, 0, -5};
    // Counted in the loop rather than written out: 17 x 17 columns of 8 chunks make 2312.
    int chunks = 0;
    for (int y = 0; y < 8; ++y)
        for (int z = -8; z <= 8; ++z)
            for (int x = -8; x <= 8; ++x) {
                const glm::ivec3 c = centre + glm::ivec3(x, y, z);
                store.Submit(c, QuadsIn(c, {MeshPass::Opaque, MeshPass::Cutout, MeshPass::Plants, MeshPass::Water,
                                            MeshPass::Outline}));
                ++chunks;
            }
    store.UploadPending({});
    ASSERT_EQ(store.ResidentCount(), static_cast<std::size_t>(chunks));
    for (float yaw : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f}) {
        CameraView view = ViewFrom(glm::vec3(centre * ChunkSize) + glm::vec3(8, 70, 8));
        // The right-hand factor applies first: the camera pitches 30 degrees down about x, then
        // turns about the vertical axis. The other order would tilt the horizon.
        view.Rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
        const WorldDrawList list = store.BuildDrawList(view.ViewFrustum());
        EXPECT_LE(list.DrawCalls(), 300) << "yaw " << yaw;
        EXPECT_GT(list.ChunksDrawn, 200) << "most of the ring is in view";
    }
    // Seen from above, every chunk at once.
    CameraView top = ViewFrom(glm::vec3(centre * ChunkSize) + glm::vec3(8, 900, 8), 2000.0f);
    // A quarter turn about x points the camera straight down. The far clip of 2000 passes the
    // ground 900 below, so even the lowest chunks can be in view.
    top.Rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    top.FieldOfView = 90.0f;
    const WorldDrawList all = store.BuildDrawList(top.ViewFrustum());
    EXPECT_EQ(all.ChunksDrawn, chunks);
    EXPECT_LE(all.DrawCalls(), 300);
}

TEST(ChunkMeshStore, BlockGridMeshesCullHiddenFaces) {
    Testing::BlockGrid grid;
    // A default look is an opaque full cube, so neighbouring blocks hide each other's shared
    // faces. Of 27 * 6 = 162 faces, 54 remain.
    const int stone = grid.AddLook({});
    grid.Fill({0, 0, 0}, {2, 2, 2}, stone);
    const ChunkMeshSet set = grid.Mesh({0, 0, 0});
    // A 3 x 3 x 3 cube shows 6 faces of 9 quads.
    EXPECT_EQ(set.Passes[0].faces.size(), 6u * 9u);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(ChunkMeshStore, OpaqueChunksDrawNearestFirstAndWaterFarthestFirst) {
    NullMeshDevice device;
    ChunkMeshStore store(device);
    for (int z = 0; z < 4; ++z) store.Submit({0, 0, z}, QuadsIn({0, 0, z}, {MeshPass::Opaque, MeshPass::Water}));
    store.SetUploadBudget(std::size_t{1} << 30);
    // Uploading from the origin goes nearest first, so chunks z = 0 to 3 enter the region buffer
    // in that order. The range checks below depend on it.
    store.UploadPending({});
    const glm::vec3 viewer{8, 8, 70};  // past the far end, looking back
    CameraView view = ViewFrom(viewer);
    view.Rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    // The viewer position is passed besides the frustum because the frustum only culls; the
    // distance order is measured from the viewer.
    const WorldDrawList list = store.BuildDrawList(view.ViewFrustum(), {}, viewer);
    const auto& opaque = list.Passes[static_cast<std::size_t>(MeshPass::Opaque)];
    const auto& water = list.Passes[static_cast<std::size_t>(MeshPass::Water)];
    ASSERT_EQ(opaque.size(), 1u);
    // Nearest first walks the buffer downwards, so no range continues the one before it and the
    // four stay separate.
    ASSERT_EQ(opaque[0].IndexByteOffsets.size(), 4u);
    // Chunk z = 3 was uploaded last, so it sits highest in the region buffer.
    EXPECT_TRUE(std::is_sorted(opaque[0].IndexByteOffsets.rbegin(), opaque[0].IndexByteOffsets.rend()));
    // Farthest first walks the buffer upwards: the four chunks lie end to end and draw as one range.
    ASSERT_EQ(water[0].IndexByteOffsets.size(), 1u);
    EXPECT_EQ(water[0].Counts[0], opaque[0].Counts[0] + opaque[0].Counts[1] + opaque[0].Counts[2] + opaque[0].Counts[3]);
}

// Remembers how large each index buffer is, to check the draws against it.
class SizeRecordingDevice final : public MeshDevice {
public:
    GpuBufferId CreateBuffer(GpuBufferKind kind, std::size_t bytes) override {
        // Records the size under the id that the next line returns. Ids start at 1.
        if (kind == GpuBufferKind::Indices) IndexBytes[_next + 1] = bytes;
        return ++_next;
    }
    // Growing hands out a new id and leaves the old entry in place until that buffer is destroyed.
    GpuBufferId GrowBuffer(GpuBufferId, GpuBufferKind kind, std::size_t, std::size_t bytes) override {
        return CreateBuffer(kind, bytes);
    }
    void WriteBuffer(GpuBufferId, GpuBufferKind, std::size_t, std::span<const std::byte>) override {}
    // Forgetting destroyed buffers lets the test notice a draw that still names one.
    void DestroyBuffer(GpuBufferId buffer) override { IndexBytes.erase(buffer); }
    std::map<GpuBufferId, std::size_t> IndexBytes;

private:
    GpuBufferId _next = 0;
};

TEST(ChunkMeshStore, EveryDrawRangeLiesInsideTheSharedQuadIndices) {
    SizeRecordingDevice device;
    ChunkMeshStore store(device);
    store.SetUploadBudget(std::size_t{1} << 30);
    // Many chunks in one region, some replaced, so faces sit far up the region buffer.
    for (int round = 0; round < 2; ++round) {
        for (int x = 0; x < 4; ++x)
            for (int z = 0; z < 4; ++z) store.Submit({x, 0, z}, QuadsIn({x, 0, z}, {MeshPass::Opaque}));
        store.UploadPending({});
    }
    const glm::vec3 viewer{32, 8, -80};  // in front of the rows, seeing them all
    const WorldDrawList list = store.BuildDrawList(ViewFrom(viewer).ViewFrustum(), {}, viewer);
    const auto& opaque = list.Passes[static_cast<std::size_t>(MeshPass::Opaque)];
    ASSERT_FALSE(opaque.empty());
    std::uintptr_t highest = 0;
    for (const RegionDraw& d : opaque) {
        ASSERT_EQ(device.IndexBytes.count(d.IndexBuffer), 1u) << "the draw names a live index buffer";
        for (std::size_t i = 0; i < d.Counts.size(); ++i) {
            // End of the range in bytes, at four bytes per index. An offset of 24 with 6 indices
            // ends at 48.
            const std::uintptr_t end = d.IndexByteOffsets[i] + static_cast<std::uintptr_t>(d.Counts[i]) * 4;
            EXPECT_LE(end, device.IndexBytes[d.IndexBuffer]);
            highest = std::max(highest, end);
        }
    }
    // A range starting at offset zero would end at Counts[0] * 4. Going beyond that shows the
    // bound above was tested on faces further up the buffer.
    EXPECT_GT(highest, opaque[0].Counts[0] * 4u) << "some chunk is drawn from past the first quads";
}

}  // namespace
}  // namespace Engine
