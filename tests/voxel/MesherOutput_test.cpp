#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "voxel/meshing/ChunkMesher.h"
#include "voxel/world/SampleTerrain.h"

// Pins what the mesher draws on fixed chunks, so work on its speed or its
// encoding can never change the picture: the packed faces are expanded the
// way the vertex shader expands them, merged quads split back into their
// cells, and every cell face of every pass (positions, UVs, layer, normal,
// AO, tint, light, water level, flags, winding and the diagonal it is split
// along) goes into a digest that does not depend on the order of faces. The
// pinned values are those of the mesher that wrote every face on its own.
namespace Voxel {
namespace {

using Engine::MeshPass;
using Engine::VoxelVertex;

using VertexBytes = std::array<unsigned char, sizeof(VoxelVertex)>;
using Triangle = std::array<VertexBytes, 3>;

VertexBytes BytesOf(const VoxelVertex& v) {
    VertexBytes b{};
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// A triangle rotated to start at its smallest vertex: the same triangle with
// the same winding always reads the same.
Triangle Canonical(Triangle t) {
    const auto first = std::min_element(t.begin(), t.end());
    std::rotate(t.begin(), first, t.end());
    return t;
}

struct PassDigest {
    std::size_t quads = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const PassDigest&, const PassDigest&) = default;
};

PassDigest Digest(const Engine::MeshData& mesh) {
    std::vector<std::array<Triangle, 2>> quads;
    const auto& idx = mesh.indices;
    for (std::size_t i = 0; i + 6 <= idx.size(); i += 6) {
        auto tri = [&](std::size_t at) {
            return Canonical({BytesOf(mesh.vertices.at(idx[at])), BytesOf(mesh.vertices.at(idx[at + 1])),
                              BytesOf(mesh.vertices.at(idx[at + 2]))});
        };
        std::array<Triangle, 2> q{tri(i), tri(i + 3)};
        std::sort(q.begin(), q.end());
        quads.push_back(q);
    }
    std::sort(quads.begin(), quads.end());
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const auto& q : quads)
        for (const auto& t : q)
            for (const auto& v : t)
                for (const unsigned char byte : v) h = (h ^ byte) * 1099511628211ull;
    return {quads.size(), h};
}

using MeshDigest = std::array<PassDigest, static_cast<std::size_t>(MeshPass::Count)>;

std::string Describe(const MeshDigest& d) {
    std::ostringstream out;
    out << "{{";
    for (std::size_t p = 0; p < d.size(); ++p)
        out << (p ? ", " : "") << "{" << d[p].quads << ", 0x" << std::hex << d[p].hash << std::dec << "ull}";
    out << "}}";
    return out.str();
}

// The sample landscape (hills, a lake, caves, trees, grass) with extra
// content scattered through one block of 3 × 3 × 3 chunks: both half slabs,
// outline voxels, tinted blocks, glass, torches, sea grass holding water,
// shallow water and cave air, on chunk borders too.
class MesherOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldOptions options;
        options.workerThreads = 1;
        world = MakeSampleWorld("Pinned", options);
        world->Initialize();
    }

    MeshInput InputFor(const ChunkKey& key) {
        MeshInput input;
        input.key = key;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    input.chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))] =
                        world->GetChunk(key.Offset(dx, dy, dz).Centre(), true)->Snapshot();
        return input;
    }

    void Scatter(const ChunkKey& around, int count) {
        const char* names[] = {"Stone Slab", "Stone Slab Top", "Stone Trans", "Stone",  "Glass",      "Torch",
                               "Sea Grass",  "Water",          "Cave Air",    "Leaves", "Tall Grass", "Dirt Trans"};
        std::uint32_t seed = 12345;
        auto next = [&seed](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        const glm::ivec3 min = around.Offset(-1, -1, -1).MinCell();
        for (int i = 0; i < count; ++i) {
            // Mostly in the middle chunk and its borders, some further out.
            const int spread = i % 3 == 0 ? 48 : 20;
            const int lo = i % 3 == 0 ? 0 : 14;
            // Drawn one by one (z first, as the pinned digests were made), not as
            // constructor arguments, whose order differs between compilers.
            auto draw = [&] { return lo + static_cast<int>(next(static_cast<std::uint32_t>(spread))); };
            const int z = draw();
            const int y = draw();
            const int x = draw();
            const glm::ivec3 cell = min + glm::ivec3(x, y, z);
            const VoxelType* t = world->Types().Find(names[next(std::size(names))]);
            ASSERT_NE(t, nullptr);
            VoxelCell v{t->Index, t->Opacity, 0, White};
            if (t->IsWater()) v.SetWaterLevel(static_cast<std::uint8_t>(1 + next(15)));
            if (t->Name == "Sea Grass") v.SetWaterLevel(WaterLevelFull);
            if (next(4) == 0) v.Tint = MakeColor(static_cast<std::uint8_t>(next(256)), 90, 200);
            world->GetChunk(glm::dvec3(cell) + 0.5, true)->Set(LocalIndex(cell), v);
        }
    }

    MeshDigest MeshOf(const ChunkKey& key) {
        ChunkMesher mesher(std::make_shared<MeshTypeTable>(world->Types()));
        const MeshInput input = InputFor(key);
        ChunkMesh mesh = mesher.Build(input);
        // A second build with the same mesher (scratch kept from the first) gives the same.
        const ChunkMesh again = mesher.Build(input);
        MeshDigest d{};
        for (std::size_t p = 0; p < d.size(); ++p) {
            d[p] = Digest(Engine::ExpandToCellFaces(mesh.Passes[p].faces));
            EXPECT_EQ(d[p], Digest(Engine::ExpandToCellFaces(again.Passes[p].faces))) << "pass " << p;
        }
        return d;
    }

    std::unique_ptr<VoxelWorld> world;
};

// Pass order: opaque, cut-out, plants, water, outline.
TEST_F(MesherOutputTest, TerrainChunksMeshAsPinned) {
    struct Case {
        ChunkKey key;
        MeshDigest expected;
    };
    const Case cases[] = {
        {{2, 1, 3},
         {{{427, 0x5c4d58ad66d0ce96ull},
           {16, 0xb44e3e29517cc64bull},
           {4, 0x91f70ed0e2001a83ull},
           {215, 0x62fb9083358004e9ull},
           {0, 0x14650fb0739d0383ull}}}},
        {{0, 1, 0},
         {{{889, 0x5f747ea0bb43c4cull},
           {8, 0xa565036fa3d8b141ull},
           {26, 0x4151e82a357e6f07ull},
           {0, 0x14650fb0739d0383ull},
           {0, 0x14650fb0739d0383ull}}}},
        {{5, 0, 5},
         {{{622, 0x9e9a8f8040a49214ull},
           {0, 0x14650fb0739d0383ull},
           {0, 0x14650fb0739d0383ull},
           {0, 0x14650fb0739d0383ull},
           {0, 0x14650fb0739d0383ull}}}},
        {{3, 1, 6},
         {{{378, 0x1bc285176fb59d1full},
           {76, 0xe4157e28bd61ec1dull},
           {2, 0x7490aa4f7f8b844bull},
           {225, 0x14c4eb9a30176928ull},
           {0, 0x14650fb0739d0383ull}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chunk " << c.key.X << "," << c.key.Y << "," << c.key.Z);
        const MeshDigest d = MeshOf(c.key);
        EXPECT_EQ(d, c.expected) << "got " << Describe(d);
    }
}

TEST_F(MesherOutputTest, ChunkWithEveryKindOfVoxelMeshesAsPinned) {
    const ChunkKey key{4, 1, 4};
    Scatter(key, 1500);
    // Half slabs darken their neighbours' corners (the opaque, cut-out, water
    // and outline faces beside the scattered slabs).
    const MeshDigest expected{{{2041, 0x76ec51176569b809ull},
                               {334, 0xc53954f9b1ca955bull},
                               {276, 0xc57e3578ad88ac87ull},
                               {243, 0x40c9f90fc50d1644ull},
                               {324, 0x9b2cdf95554602e4ull}}};
    const MeshDigest d = MeshOf(key);
    EXPECT_EQ(d, expected) << "got " << Describe(d);
    for (const PassDigest& p : d) EXPECT_GT(p.quads, 0u) << "every pass has something to pin";
}

}  // namespace
}  // namespace Voxel
