#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "tests/voxel/VoxelTestWorlds.h"
#include "voxel/meshing/ChunkMesher.h"

namespace Voxel {
namespace {

using Engine::MeshPass;

// What a pass draws, one cell face (four vertices) at a time: merged quads
// split back into their cells.
std::vector<Engine::VoxelVertex> Drawn(const ChunkMesh& mesh, MeshPass pass) {
    return Engine::ExpandToCellFaces(mesh.Pass(pass).faces).vertices;
}

// Captures what the world hands to the renderer.
class RecordingSink : public ChunkMeshSink {
public:
    bool Upload(ChunkMesh&& mesh) override {
        meshes[mesh.Key.X * 1000 + mesh.Key.Y * 100 + mesh.Key.Z] = std::move(mesh);
        return true;
    }
    void Remove(const ChunkKey&) override {}
    const ChunkMesh& Of(const ChunkKey& k) { return meshes[k.X * 1000 + k.Y * 100 + k.Z]; }
    std::map<int, ChunkMesh> meshes;
};

class MesherTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::EmptyWorld();
        world->SetMeshSink(&sink);
    }
    std::size_t Faces(const ChunkKey& k, MeshPass pass) { return Drawn(sink.Of(k), pass).size() / 4; }
    RecordingSink sink;
    std::unique_ptr<VoxelWorld> world;
};

TEST_F(MesherTest, HiddenFacesAreCulledAcrossChunkBorders) {
    const VoxelType* stone = Testing::Type(*world, "Stone");
    world->VoxelPlace({5.5, 5.5, 5.5}, stone);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 6u);
    EXPECT_EQ(Drawn(sink.Of({0, 0, 0}), MeshPass::Opaque).size(), 24u);
    world->VoxelPlace({6.5, 5.5, 5.5}, stone);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 10u);

    // Two blocks either side of the border between chunk 0 and chunk 1.
    world->VoxelPlace({15.5, 0.5, 0.5}, stone);
    world->VoxelPlace({16.5, 0.5, 0.5}, stone);
    EXPECT_EQ(Faces({1, 0, 0}, MeshPass::Opaque), 5u) << "the face towards chunk 0 is hidden";
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 15u);
}

TEST_F(MesherTest, CornersNextToBlocksAreDarkened) {
    const VoxelType* stone = Testing::Type(*world, "Stone");
    world->VoxelPlace({5.5, 5.5, 5.5}, stone);
    auto topAo = [&] {
        std::vector<int> ao;
        for (const auto& v : Drawn(sink.Of({0, 0, 0}), MeshPass::Opaque))
            if (v.normal == 2 && v.y == 6.0f) ao.push_back(v.ao);
        return ao;
    };
    auto open = topAo();
    ASSERT_EQ(open.size(), 4u);
    EXPECT_TRUE(std::all_of(open.begin(), open.end(), [](int a) { return a == 3; }));
    // A block beside the cell above darkens the two top corners on that side.
    world->VoxelPlace({6.5, 6.5, 5.5}, stone);
    auto shaded = topAo();
    EXPECT_EQ(std::count(shaded.begin(), shaded.end(), 2), 2);
    EXPECT_EQ(std::count(shaded.begin(), shaded.end(), 3), 2);
}

// The AO of the faces of the stone block in cell (5, 5, 5), each face as its
// normal and four corner levels, in a fixed order.
std::vector<std::vector<int>> StoneFaceShading(const ChunkMesh& mesh) {
    std::vector<std::vector<int>> faces;
    const auto& v = Drawn(mesh, MeshPass::Opaque);
    for (std::size_t q = 0; q + 4 <= v.size(); q += 4) {
        float cx = 0, cy = 0, cz = 0;
        for (std::size_t c = q; c < q + 4; ++c) cx += v[c].x / 4, cy += v[c].y / 4, cz += v[c].z / 4;
        if (cx < 5 || cx > 6 || cy < 5 || cy > 6 || cz < 5 || cz > 6) continue;
        faces.push_back({v[q].normal, v[q].ao, v[q + 1].ao, v[q + 2].ao, v[q + 3].ao});
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

TEST_F(MesherTest, HalfSlabsDarkenNeighbouringCornersLikeFullBlocks) {
    const VoxelType* stone = Testing::Type(*world, "Stone");
    // Cells that touch the block only along an edge or a corner, so a full
    // block there hides none of its faces: above and beside, beside and
    // below, diagonally beside, and across the upper corner.
    const glm::dvec3 places[] = {{1, 1, 0}, {0, 1, -1}, {1, -1, 0}, {1, 0, 1}, {-1, 1, 1}};
    for (const glm::dvec3 d : places) {
        SCOPED_TRACE(testing::Message() << "neighbour at " << d.x << "," << d.y << "," << d.z);
        world->VoxelPlaceBox({0, 0, 0}, {15, 15, 15}, nullptr);
        world->VoxelPlace({5.5, 5.5, 5.5}, stone);
        const auto open = StoneFaceShading(sink.Of({0, 0, 0}));
        ASSERT_EQ(open.size(), 6u);
        world->VoxelPlace(glm::dvec3{5.5, 5.5, 5.5} + d, stone);
        const auto byBlock = StoneFaceShading(sink.Of({0, 0, 0}));
        ASSERT_NE(byBlock, open) << "the neighbour darkens some corner";
        for (const char* slab : {"Stone Slab", "Stone Slab Top"}) {
            SCOPED_TRACE(slab);
            world->VoxelPlace(glm::dvec3{5.5, 5.5, 5.5} + d, Testing::Type(*world, slab));
            EXPECT_EQ(StoneFaceShading(sink.Of({0, 0, 0})), byBlock);
        }
        // Outline voxels and glass shade nothing.
        for (const char* clear : {"Stone Trans", "Glass"}) {
            SCOPED_TRACE(clear);
            world->VoxelPlace(glm::dvec3{5.5, 5.5, 5.5} + d, Testing::Type(*world, clear));
            EXPECT_EQ(StoneFaceShading(sink.Of({0, 0, 0})), open);
        }
    }
    world->VoxelPlaceBox({0, 0, 0}, {15, 15, 15}, nullptr);
}

TEST_F(MesherTest, PassesAreSeparated) {
    world->VoxelPlace({1.5, 1.5, 1.5}, Testing::Type(*world, "Stone"));
    world->VoxelPlace({3.5, 1.5, 1.5}, Testing::Type(*world, "Glass"));
    world->VoxelPlace({5.5, 1.5, 1.5}, Testing::Type(*world, "Tall Grass"));
    world->VoxelPlace({7.5, 1.5, 1.5}, Testing::Type(*world, "Water"));
    world->VoxelPlace({9.5, 1.5, 1.5}, Testing::Type(*world, "Stone Trans"));
    const ChunkMesh& m = sink.Of({0, 0, 0});
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 6u);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Cutout), 6u);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Plants), 2u) << "two crossed quads";
    EXPECT_EQ(Drawn(m, MeshPass::Plants).front().normal, 6);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Water), 6u);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Outline), 6u);
    for (const auto& v : Drawn(m, MeshPass::Outline)) {
        EXPECT_EQ(v.flags & 1, 1);
        EXPECT_LT(v.tint >> 24, 255u) << "outline voxels are translucent";
    }
}

TEST_F(MesherTest, WaterSurfaceSitsAtItsLevel) {
    const VoxelType* water = Testing::Type(*world, "Water");
    // A half-full water cell: written directly with level 7.
    VoxelChunk* chunk = world->GetChunk({0.5, 0.5, 0.5}, true);
    chunk->Set(VoxelIndex(2, 3, 2), VoxelCell{water->Index, OpacityWater, 7, White});
    world->VoxelPlace({8.5, 8.5, 8.5}, Testing::Type(*world, "Stone"));  // any refresh of the chunk
    float top = 0.0f;
    for (const auto& v : Drawn(sink.Of({0, 0, 0}), MeshPass::Water))
        if (v.normal == 2) {
            top = v.y;
            EXPECT_EQ(v.waterLevel, 7);
        }
    EXPECT_NEAR(top, 3.0f + 7.0f / 15.0f, 1e-5);
}

TEST_F(MesherTest, OpenSkyIsBrighterThanUnderARoof) {
    const VoxelType* stone = Testing::Type(*world, "Stone");
    world->VoxelPlace({2.5, 1.5, 2.5}, stone);
    world->VoxelPlaceBox({8, 1, 8}, {12, 1, 12}, stone);
    world->VoxelPlaceBox({8, 6, 8}, {12, 6, 12}, stone);  // roof over the floor
    int openSky = -1, roofed = -1;
    for (const auto& v : Drawn(sink.Of({0, 0, 0}), MeshPass::Opaque)) {
        if (v.normal != 2 || v.y != 2.0f) continue;
        if (v.x <= 3.0f) openSky = v.skyLight;
        if (v.x == 10.0f && v.z == 10.0f) roofed = v.skyLight;
    }
    EXPECT_EQ(openSky, 15);
    ASSERT_GE(roofed, 0);
    EXPECT_LT(roofed, 15);
}

TEST_F(MesherTest, EmittersLightTheirSurroundings) {
    world->VoxelPlaceBox({0, 0, 0}, {15, 0, 15}, Testing::Type(*world, "Stone"));
    world->VoxelPlace({4.5, 1.5, 4.5}, Testing::Type(*world, "Torch"));
    int near = 0, far = 0;
    for (const auto& v : Drawn(sink.Of({0, 0, 0}), MeshPass::Opaque)) {
        if (v.normal != 2) continue;
        if (v.x == 4.0f && v.z == 4.0f) near = v.blockLight;
        if (v.x == 15.0f && v.z == 15.0f) far = v.blockLight;
    }
    EXPECT_GT(near, 10);
    EXPECT_LT(far, near);
}

// Heights of the vertices of one face direction of a pass, sorted.
std::vector<float> FaceHeights(const ChunkMesh& mesh, MeshPass pass, int normal) {
    std::vector<float> ys;
    for (const auto& v : Drawn(mesh, pass))
        if (v.normal == normal) ys.push_back(v.y);
    std::sort(ys.begin(), ys.end());
    return ys;
}

TEST_F(MesherTest, HalfSlabsAreHalfBoxesThatHideNoFullFace) {
    const VoxelType* stone = Testing::Type(*world, "Stone");
    struct Case {
        const char* slab;
        float bottom, top;
    };
    for (const Case& c : {Case{"Stone Slab", 3.0f, 3.5f}, Case{"Stone Slab Top", 3.5f, 4.0f}}) {
        SCOPED_TRACE(c.slab);
        world->VoxelPlaceBox({0, 0, 0}, {15, 15, 15}, nullptr);
        world->VoxelPlace({5.5, 3.5, 5.5}, Testing::Type(*world, c.slab));
        ASSERT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 6u);
        const ChunkMesh& alone = sink.Of({0, 0, 0});
        EXPECT_EQ(FaceHeights(alone, MeshPass::Opaque, 2), std::vector<float>(4, c.top));
        EXPECT_EQ(FaceHeights(alone, MeshPass::Opaque, 3), std::vector<float>(4, c.bottom));
        EXPECT_EQ(FaceHeights(alone, MeshPass::Opaque, 0), (std::vector<float>{c.bottom, c.bottom, c.top, c.top}));

        // Full blocks all around: the slab shows only its cut face; every
        // full block keeps its face towards the slab.
        for (const glm::dvec3 d : {glm::dvec3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}})
            world->VoxelPlace(glm::dvec3{5.5, 3.5, 5.5} + d, stone);
        const std::size_t slabFaces = 1, stoneFaces = 6 * 6;
        EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), slabFaces + stoneFaces);
    }
    // Two equal slabs side by side hide the faces between them; one on top of
    // the other hides nothing (a gap of half a cell lies between them).
    world->VoxelPlaceBox({0, 0, 0}, {15, 15, 15}, nullptr);
    const VoxelType* slab = Testing::Type(*world, "Stone Slab");
    world->VoxelPlace({5.5, 3.5, 5.5}, slab);
    world->VoxelPlace({6.5, 3.5, 5.5}, slab);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 10u);
    world->VoxelPlace({5.5, 4.5, 5.5}, slab);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 16u);
}

TEST_F(MesherTest, PlantsStandingInWaterAreDrawnInsideIt) {
    const VoxelType* water = Testing::Type(*world, "Water");
    const VoxelType* seaGrass = Testing::Type(*world, "Sea Grass");
    // A 3 × 2 × 3 pool with sea grass holding a full water level in the middle of the floor.
    VoxelChunk* chunk = world->GetChunk({0.5, 0.5, 0.5}, true);
    for (int y = 1; y <= 2; ++y)
        for (int z = 4; z <= 6; ++z)
            for (int x = 4; x <= 6; ++x)
                chunk->Set(VoxelIndex(x, y, z), VoxelCell{water->Index, OpacityWater, WaterLevelFull, White});
    chunk->Set(VoxelIndex(5, 1, 5), VoxelCell{seaGrass->Index, seaGrass->Opacity, WaterLevelFull, White});
    world->VoxelPlace({12.5, 12.5, 12.5}, Testing::Type(*world, "Stone"));  // any refresh of the chunk
    const ChunkMesh& m = sink.Of({0, 0, 0});
    // Only the pool's outside: 9 top, 9 bottom, 4 sides of 3 × 2.
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Water), 9u + 9u + 4u * 6u);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Plants), 2u);
    for (const auto& v : Drawn(m, MeshPass::Water))
        EXPECT_EQ(v.layer, water->Textures[0]) << "water drawn as water";

    // Sea grass on the surface row of a shallow pool still has water over its cell.
    chunk->Set(VoxelIndex(4, 2, 4), VoxelCell{seaGrass->Index, seaGrass->Opacity, WaterLevelFull, White});
    world->VoxelPlace({12.5, 12.5, 12.5}, nullptr);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Water), 9u + 9u + 4u * 6u);
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Plants), 4u);

    // Tall grass without a water level beside water: the water shows its face.
    world->VoxelPlace({7.5, 1.5, 5.5}, Testing::Type(*world, "Tall Grass"));
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Water), 9u + 9u + 4u * 6u);
    world->VoxelPlaceBox({0, 0, 0}, {15, 15, 15}, nullptr);
}

TEST_F(MesherTest, InvisibleCellsAreNeitherDrawnNorHit) {
    const VoxelType* air = Testing::Type(*world, "Cave Air");
    world->VoxelPlaceBox({0, 0, 0}, {15, 4, 15}, Testing::Type(*world, "Stone"));
    world->VoxelPlaceBox({4, 1, 4}, {6, 3, 6}, air);  // a cave inside the rock
    EXPECT_TRUE(sink.Of({0, 0, 0}).Pass(MeshPass::Plants).Empty());
    EXPECT_TRUE(sink.Of({0, 0, 0}).Pass(MeshPass::Cutout).Empty());
    // The cave's walls show towards it: 6 walls of 3 × 3.
    std::size_t caveFaces = 0;
    for (const auto& v : Drawn(sink.Of({0, 0, 0}), MeshPass::Opaque))
        if (v.x > 3.5f && v.x < 7.5f && v.y > 0.5f && v.y < 4.5f && v.z > 3.5f && v.z < 7.5f) ++caveFaces;
    EXPECT_EQ(caveFaces, 6u * 9u * 4u);
    EXPECT_FALSE(world->IsSolid({5, 2, 5}));
    VoxelHitInfo hit;
    ASSERT_TRUE(world->RayCast({{5.5, 2.5, 5.5}, {0, -1, 0}}, hit, 10.0f));
    EXPECT_EQ(hit.voxelPosition, glm::ivec3(5, 0, 5)) << "rays pass through cave air onto the floor";
}

// Whether a quad's corner AO is the same along every axis it spans more than
// one cell on: the GPU interpolates a quad's corners over all its cells, so
// only then does it look like its cells drawn one by one.
bool ShadingFlatWhereStretched(const Engine::ChunkFace& face) {
    const Engine::FaceFields f = Engine::UnpackFace(face);
    if (f.direction >= 6) return true;
    const int axis = f.direction / 2;
    const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
    int level[2][2]{};  // by the corner's place along the two axes
    for (std::size_t c = 0; c < 4; ++c) {
        const auto& corner = Engine::CubeFaces::Corners[static_cast<std::size_t>(f.direction)][c];
        level[corner[static_cast<std::size_t>(first)]][corner[static_cast<std::size_t>(second)]] = f.ao[c];
    }
    const bool flatFirst = level[0][0] == level[1][0] && level[0][1] == level[1][1];
    const bool flatSecond = level[0][0] == level[0][1] && level[1][0] == level[1][1];
    return (f.width == 1 || flatFirst) && (f.height == 1 || flatSecond);
}

TEST_F(MesherTest, MergedQuadsStretchOnlyAlongEvenShading) {
    // A stone floor with two slabs side by side on it. The floor face under
    // the second slab and the one beyond it are shaded alike (the slab
    // beside each darkens its corners towards the first slab), so their
    // words are equal; merged, one gradient would stretch over both.
    world->VoxelPlaceBox({0, 0, 0}, {15, 0, 15}, Testing::Type(*world, "Stone"));
    world->VoxelPlaceBox({4, 1, 8}, {5, 1, 8}, Testing::Type(*world, "Stone Slab"));
    const auto& faces = sink.Of({0, 0, 0}).Pass(MeshPass::Opaque).faces;
    std::size_t merged = 0;
    for (const Engine::ChunkFace& face : faces) {
        EXPECT_TRUE(ShadingFlatWhereStretched(face)) << "quad at " << Engine::UnpackFace(face).x << ","
                                                     << Engine::UnpackFace(face).z;
        merged += Engine::UnpackFace(face).width * Engine::UnpackFace(face).height > 1;
    }
    EXPECT_GT(merged, 0u) << "the evenly shaded floor still merges";
    // The floor's top, bottom and rim; the slabs' tops and the six sides not facing each other.
    EXPECT_EQ(Faces({0, 0, 0}, MeshPass::Opaque), 2u * 16u * 16u + 4u * 16u + 2u + 6u);
}

TEST(MesherUniformChunk, RockUnderOpenSkyShowsItsTopAsOneQuad) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    ChunkMesher mesher(std::make_shared<MeshTypeTable>(world->Types()));
    MeshInput input;  // nothing around the chunk
    input.chunks[MeshInput::CentreSlot] = std::make_shared<ChunkVoxels>(VoxelCell{stone->Index, stone->Opacity, 0, White});
    const ChunkMesh mesh = mesher.Build(input);
    const auto& faces = mesh.Pass(MeshPass::Opaque).faces;
    const auto drawn = Engine::ExpandToCellFaces(faces).vertices;
    EXPECT_EQ(drawn.size() / 4, 6u * 16u * 16u) << "every face of the block";
    std::size_t tops = 0;
    for (const Engine::ChunkFace& face : faces) {
        const Engine::FaceFields f = Engine::UnpackFace(face);
        if (f.direction != 2) continue;
        ++tops;
        EXPECT_EQ(f.width * f.height, 256);
        EXPECT_EQ(f.skyLight, 15);
        EXPECT_EQ(f.ao, (std::array<std::uint8_t, 4>{3, 3, 3, 3}));
    }
    EXPECT_EQ(tops, 1u);
}

// The bit planes a chunk keeps for the mesher follow every write: a cell set,
// cells written through the painter's span, a whole chunk assigned.
TEST(ChunkBitPlanes, FollowEveryWriteOfTheCells) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    const VoxelCell solid{stone->Index, stone->Opacity, 0, White};
    ChunkMesher mesher(std::make_shared<MeshTypeTable>(world->Types()));
    auto voxels = std::make_shared<ChunkVoxels>();
    MeshInput input;
    input.chunks[MeshInput::CentreSlot] = voxels;
    auto faces = [&] { return Drawn(mesher.Build(input), MeshPass::Opaque).size() / 4; };
    EXPECT_EQ(faces(), 0u);
    voxels->Set(VoxelIndex(3, 3, 3), solid);
    EXPECT_EQ(faces(), 6u);
    voxels->Set(VoxelIndex(10, 12, 10), solid);
    EXPECT_EQ(faces(), 12u);
    voxels->Cells()[static_cast<std::size_t>(VoxelIndex(4, 3, 3))] = solid;  // beside the first
    EXPECT_EQ(faces(), 16u);
    voxels->Set(VoxelIndex(3, 3, 3), EmptyCell);
    EXPECT_EQ(faces(), 12u);
    const ChunkVoxels copy = *voxels;  // a copy makes its own planes
    *voxels = ChunkVoxels{};
    EXPECT_EQ(faces(), 0u);
    *voxels = copy;
    EXPECT_EQ(faces(), 12u);
}

}  // namespace
}  // namespace Voxel

namespace Voxel {
namespace {

// The shade plane turned on its side holds the same cells as the shade plane
// itself, on every edge and corner of the chunk.
TEST(ChunkBitPlanes, ShadeAcrossIsTheShadePlaneTurned) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    const MeshTypeTable types(world->Types());
    ChunkVoxels voxels;
    std::uint32_t seed = 7;
    for (int i = 0; i < ChunkVolume; ++i) {
        seed = seed * 1664525u + 1013904223u;
        if ((seed >> 24) % 3 == 0) voxels.Set(i, VoxelCell{stone->Index, stone->Opacity, 0, White});
    }
    voxels.Set(VoxelIndex(0, 0, 0), VoxelCell{stone->Index, stone->Opacity, 0, White});
    voxels.Set(VoxelIndex(ChunkMask, ChunkMask, ChunkMask), VoxelCell{stone->Index, stone->Opacity, 0, White});
    ChunkBitPlanes planes;
    ChunkMesher::MakePlanes(voxels, types, planes);
    const auto& shade = planes.rows[MeshTypeTable::ShadesBit];
    for (int x = 0; x < ChunkSize; ++x)
        for (int y = 0; y < ChunkSize; ++y)
            for (int z = 0; z < ChunkSize; ++z) {
                const bool along = (shade[static_cast<std::size_t>(z + ChunkSize * y)] >> x) & 1u;
                const bool across = (planes.shadeAcross[static_cast<std::size_t>(z + ChunkSize * x)] >> y) & 1u;
                ASSERT_EQ(along, across) << x << "," << y << "," << z;
                ASSERT_EQ(along, !voxels.Get(x, y, z).IsEmpty());
            }
}

}  // namespace
}  // namespace Voxel
