/*
 * Edits small worlds through placing, destroying, damaging and ray hits, then reads back the
 * cells, events, chunk state and meshes that result. Positions are given as doubles and resolve to
 * whole cells, while the cell-based calls take integers. Listeners count events and a mesh sink
 * keeps the uploaded meshes, so a test can see what an edit triggered as well as what it stored.
 * Results are read straight after each edit, without stepping the world in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>

#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

TEST(VoxelEdits, PlaceReadDestroy) {
    auto world = Testing::EmptyWorld();
    const VoxelType* glass = Testing::Type(*world, "Glass");
    int placed = 0, destroyed = 0;
    // A placement with sound adds 10 and a silent one adds 1, so the total of 10 checked below
    // means exactly one event, with its sound flag set.
    world->OnVoxelPlaced.AddListener([&](const glm::ivec3&, const VoxelType&, bool sound) { placed += sound ? 10 : 1; });
    world->OnVoxelDestroyed.AddListener([&](const glm::ivec3&, const VoxelType&, bool) { ++destroyed; });

    // This is cell (-4, 7, 40) in chunk (-1, 0, 2), so the round trip also covers a negative
    // chunk.
    const glm::dvec3 p{-3.2, 7.9, 40.0};
    EXPECT_TRUE(world->GetVoxel(p).IsEmpty());
    ASSERT_TRUE(world->VoxelPlace(p, glass, true, MakeColor(1, 2, 3), 1, 1));
    const VoxelCell v = world->GetVoxel(p);
    EXPECT_EQ(v.Type, glass->Index);
    EXPECT_EQ(v.Opacity, glass->Opacity);
    EXPECT_EQ(v.Tint, MakeColor(1, 2, 3));
    EXPECT_EQ(v.Rotation(), 1);
    EXPECT_TRUE(world->GetChunk(p)->IsModified());
    EXPECT_EQ(world->GetChunkState(p), ChunkState::Rendered) << "refresh meshes and hands over at once";
    EXPECT_EQ(placed, 10);

    EXPECT_TRUE(world->VoxelDestroy(p));
    EXPECT_TRUE(world->GetVoxel(p).IsEmpty());
    EXPECT_FALSE(world->VoxelDestroy(p)) << "nothing left to destroy";
    // The refused second call must not raise the event either, so the count stays at 1.
    EXPECT_EQ(destroyed, 1);
}

TEST(VoxelEdits, DamageUsesHitPointsAndBreaks) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");  // 150 hit points
    const glm::dvec3 p{1.5, 1.5, 1.5};
    world->VoxelPlace(p, stone);
    // Damage adds up across calls: 150 - 100 leaves 50, and the next hit of 50 brings it to
    // exactly zero, which is enough to break the voxel.
    VoxelDamageResult r = world->VoxelDamage(p, 100);
    EXPECT_TRUE(r.damaged);
    EXPECT_FALSE(r.destroyed);
    EXPECT_EQ(r.remainingHitPoints, 50);
    EXPECT_FALSE(world->GetVoxel(p).IsEmpty());
    r = world->VoxelDamage(p, 50);
    EXPECT_TRUE(r.destroyed);
    EXPECT_TRUE(world->GetVoxel(p).IsEmpty());
    // A new voxel in the same cell starts with full hit points.
    world->VoxelPlace(p, stone);
    EXPECT_EQ(world->VoxelDamage(p, 1).remainingHitPoints, 149);
}

TEST(VoxelEdits, BedrockIsNeverBrokenOrOverwritten) {
    auto world = Testing::EmptyWorld();
    const VoxelType* bedrock = Testing::Type(*world, "Bedrock");
    const glm::dvec3 p{0.5, -16.5, 0.5};
    ASSERT_TRUE(world->VoxelPlace(p, bedrock));
    // All three ways of changing the cell are refused by their return values: damage far above
    // ordinary hit points, a plain destroy, and placing another type over it.
    EXPECT_FALSE(world->VoxelDamage(p, 10000).destroyed);
    EXPECT_FALSE(world->VoxelDestroy(p));
    EXPECT_FALSE(world->VoxelPlace(p, Testing::Type(*world, "Stone")));
    EXPECT_EQ(world->GetVoxel(p).Type, bedrock->Index);
}

TEST(VoxelEdits, RayHitDamagesTheVoxelAndItsNeighbours) {
    auto world = Testing::EmptyWorld();
    const VoxelType* dirt = Testing::Type(*world, "Dirt");  // 60 hit points
    // Both corners are included, so this fills the three cells x 0, 1 and 2.
    world->VoxelPlaceBox({0, 0, 0}, {2, 0, 0}, dirt);
    // Radius 1: the voxel hit alone.
    VoxelHitInfo hit = world->RayHit({{1.5, 5.0, 0.5}, {0, -1, 0}}, 255, 10.0f, 1);
    ASSERT_TRUE(hit.OnVoxel());
    EXPECT_EQ(hit.voxelPosition, glm::ivec3(1, 0, 0));
    EXPECT_EQ(hit.type, dirt) << "the record names what was hit";
    EXPECT_TRUE(world->GetCell({1, 0, 0}).IsEmpty());
    EXPECT_FALSE(world->GetCell({0, 0, 0}).IsEmpty());
    EXPECT_FALSE(world->GetCell({2, 0, 0}).IsEmpty());
    // Radius 2: the neighbours take half the damage (127), more than their 60 points.
    world->VoxelPlace({1.5, 0.5, 0.5}, dirt);
    // The middle cell had to be refilled first, because the radius 1 hit emptied it and the ray
    // needs a voxel there to spread damage from.
    world->RayHit({{1.5, 5.0, 0.5}, {0, -1, 0}}, 255, 10.0f, 2);
    EXPECT_TRUE(world->GetCell({0, 0, 0}).IsEmpty());
    EXPECT_TRUE(world->GetCell({2, 0, 0}).IsEmpty());
    EXPECT_FALSE(world->RayHit({{1.5, 5.0, 0.5}, {0, -1, 0}}, 255, 3.0f, 0).OnVoxel()) << "out of reach";
}

TEST(VoxelEdits, EditAtChunkBorderRemeshesTheNeighbour) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    world->VoxelPlace({16.5, 0.5, 0.5}, stone);  // chunk (1,0,0)
    world->VoxelPlace({14.5, 0.5, 0.5}, stone);  // chunk (0,0,0)
    // Taken after both setup placements, so only the border edit can change it. The rendered
    // counter is attached later for the same reason.
    const std::uint32_t before = world->GetChunk(ChunkKey{1, 0, 0})->Revision();
    int rendered = 0;
    world->OnChunkRendered.AddListener([&](VoxelChunk&) { ++rendered; });
    world->VoxelPlace({15.5, 0.5, 0.5}, stone);  // border cell of chunk 0
    EXPECT_EQ(rendered, 2) << "both chunks that show faces of the cell are re-meshed";
    // The neighbour got a new mesh but none of its cells changed, so its revision must stay as it
    // was.
    EXPECT_EQ(world->GetChunk(ChunkKey{1, 0, 0})->Revision(), before);
}

// Keeps the last mesh of every chunk, as the renderer would draw it.
class KeepingMeshSink final : public ChunkMeshSink {
public:
    bool Upload(ChunkMesh&& mesh) override {
        // The key is copied out before the mesh is moved into the map. A later upload for the same
        // chunk replaces the earlier mesh.
        const ChunkKey key = mesh.Key;
        Meshes.insert_or_assign(key, std::move(mesh));
        return true;
    }
    void Remove(const ChunkKey& key) override { Meshes.erase(key); }
    std::unordered_map<ChunkKey, ChunkMesh, ChunkKeyHash> Meshes;
};

// Top faces of the water pass of a chunk's mesh.
std::vector<Engine::VoxelVertex> WaterTops(const ChunkMesh& mesh) {
    std::vector<Engine::VoxelVertex> tops;
    // The stored faces are expanded to one set per cell first, so that each cell's surface
    // contributes its own vertices.
    for (const Engine::VoxelVertex& v : Engine::ExpandToCellFaces(mesh.Pass(Engine::MeshPass::Water).faces).vertices)
        if (v.normal == static_cast<std::uint8_t>(Face::PosY)) tops.push_back(v);
    return tops;
}

TEST(VoxelEdits, ABoxOfWaterHoldsTheLevelOfPlacedWater) {
    // A shallow water type next to the sample's full one.
    WorldDefinition def;
    def.Name = "Water Box";
    auto world = std::make_unique<VoxelWorld>(std::move(def), WorldOptions{.workerThreads = 1});
    AddSampleContent(*world);
    // The copy takes everything from the sample's water except name and height. It is registered
    // after the sample content, which it needs as its source, and before Initialize.
    VoxelType shallow = *world->Types().Find("Water");
    shallow.Name = "Shallow Water";
    shallow.WaterHeight = 9;
    ASSERT_NE(world->Types().Register(std::move(shallow)), nullptr);
    world->Initialize();
    KeepingMeshSink sink;
    world->SetMeshSink(&sink);

    for (const char* name : {"Water", "Shallow Water"}) {
        const VoxelType* water = Testing::Type(*world, name);
        // The reference cell at x 20 lies in chunk 1 and the box in chunk 0, so the mesh examined
        // below contains only water from the box.
        world->VoxelPlace({20.5, 1.5, 0.5}, water);
        const VoxelCell single = world->GetCell({20, 1, 0});
        ASSERT_GT(single.WaterLevel(), 0) << name;

        world->VoxelPlaceBox({0, 1, 0}, {2, 1, 2}, water);
        // Two opposite corners and the middle are compared as whole cells, so a box fill that
        // dropped the level or any other compared part would show up.
        for (const glm::ivec3 cell : {glm::ivec3(0, 1, 0), glm::ivec3(2, 1, 2), glm::ivec3(1, 1, 1)})
            EXPECT_EQ(world->GetCell(cell), single) << name << ": the same cell as a single placement";
        EXPECT_EQ(world->GetCell({1, 1, 1}).WaterLevel(), water->WaterHeight) << name;

        // Drawn as water with its surface at level / 15.
        const auto it = sink.Meshes.find(ChunkKey{0, 0, 0});
        ASSERT_NE(it, sink.Meshes.end());
        const std::vector<Engine::VoxelVertex> tops = WaterTops(it->second);
        ASSERT_FALSE(tops.empty()) << name;
        for (const Engine::VoxelVertex& v : tops) {
            EXPECT_EQ(v.waterLevel, water->WaterHeight) << name;
            // The box stands on y 1, so the shallow type with height 9 has its surface at 1 + 9 /
            // 15 = 1.6.
            EXPECT_NEAR(v.y, 1.0f + static_cast<float>(water->WaterHeight) / 15.0f, 1e-5) << name;
        }
    }
    // The sink is declared after the world and is therefore destroyed before it. Detaching it here
    // keeps the world from holding a pointer to a dead object.
    world->SetMeshSink(nullptr);
}

TEST(VoxelEdits, HitsGoThroughTheEmptyHalfOfASlab) {
    auto world = Testing::EmptyWorld();
    const VoxelType* slab = Testing::Type(*world, "Stone Slab");
    const VoxelType* dirt = Testing::Type(*world, "Dirt");
    // The slab fills y 0 to 0.5 of its cell. A level ray at 0.75 passes over it and one at 0.25
    // meets it.
    world->VoxelPlace({0.5, 0.5, 1.5}, slab);
    world->VoxelPlace({0.5, 0.5, 3.5}, dirt);
    // Level with the slab's empty half: the dirt behind it breaks.
    VoxelHitInfo hit = world->RayHit({{0.5, 0.75, -1.0}, {0, 0, 1}}, 255, 10.0f, 1);
    ASSERT_TRUE(hit.OnVoxel());
    EXPECT_EQ(hit.type, dirt);
    EXPECT_TRUE(world->GetCell({0, 0, 3}).IsEmpty());
    EXPECT_EQ(world->GetCell({0, 0, 1}).Type, slab->Index);
    // Level with its filled half: the slab takes the hit.
    hit = world->RayHit({{0.5, 0.25, -1.0}, {0, 0, 1}}, 10, 10.0f, 1);
    ASSERT_TRUE(hit.OnVoxel());
    EXPECT_EQ(hit.type, slab);
    // The contact point is on the near side of the slab's cell, at z 1.
    EXPECT_NEAR(hit.point.z, 1.0, 1e-6);
    EXPECT_FALSE(world->GetCell({0, 0, 1}).IsEmpty()) << "10 of its hit points gone";
}

TEST(VoxelEdits, TheHighlightHugsTheFilledPart) {
    auto world = Testing::EmptyWorld();
    struct Case {
        const char* type;
        double centreY;
        float height;
    };
    // Centre and height follow the filled part of cell y 4: a lower slab spans 4 to 4.5, with its
    // centre at 4.25, and an upper one 4.5 to 5, with its centre at 4.75.
    const Case cases[] = {{"Stone", 4.5, 1.0f}, {"Stone Slab", 4.25, 0.5f}, {"Stone Slab Top", 4.75, 0.5f}};
    for (const Case& c : cases) {
        // Each case replaces the voxel of the one before in the same cell, so the ray and the
        // expected cell stay the same.
        world->VoxelPlace({2.5, 4.5, 2.5}, Testing::Type(*world, c.type));
        VoxelHitInfo hit;
        ASSERT_TRUE(world->RayCast({{2.5, 8.5, 2.5}, {0, -1, 0}}, hit, 10.0f)) << c.type;
        world->VoxelHighlight(hit, glm::vec4(1.0f), 4.0f);
        const VoxelHighlightState& h = world->Highlight();
        ASSERT_TRUE(h.visible) << c.type;
        EXPECT_EQ(h.cell, glm::ivec3(2, 4, 2)) << c.type;
        EXPECT_NEAR(h.Centre().y, c.centreY, 1e-6) << c.type;
        EXPECT_NEAR(h.Centre().x, 2.5, 1e-6) << c.type;
        EXPECT_EQ(h.Size(), glm::vec3(1.0f, c.height, 1.0f)) << c.type;
    }
}

}  // namespace
}  // namespace Voxel
