#include <gtest/gtest.h>

#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

TEST(VoxelEdits, PlaceReadDestroy) {
    auto world = Testing::EmptyWorld();
    const VoxelType* glass = Testing::Type(*world, "Glass");
    int placed = 0, destroyed = 0;
    world->OnVoxelPlaced.AddListener([&](const glm::ivec3&, const VoxelType&, bool sound) { placed += sound ? 10 : 1; });
    world->OnVoxelDestroyed.AddListener([&](const glm::ivec3&, const VoxelType&, bool) { ++destroyed; });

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
    EXPECT_EQ(destroyed, 1);
}

TEST(VoxelEdits, DamageUsesHitPointsAndBreaks) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");  // 150 hit points
    const glm::dvec3 p{1.5, 1.5, 1.5};
    world->VoxelPlace(p, stone);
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
    EXPECT_FALSE(world->VoxelDamage(p, 10000).destroyed);
    EXPECT_FALSE(world->VoxelDestroy(p));
    EXPECT_FALSE(world->VoxelPlace(p, Testing::Type(*world, "Stone")));
    EXPECT_EQ(world->GetVoxel(p).Type, bedrock->Index);
}

TEST(VoxelEdits, RayHitDamagesTheVoxelAndItsNeighbours) {
    auto world = Testing::EmptyWorld();
    const VoxelType* dirt = Testing::Type(*world, "Dirt");  // 60 hit points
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
    const std::uint32_t before = world->GetChunk(ChunkKey{1, 0, 0})->Revision();
    int rendered = 0;
    world->OnChunkRendered.AddListener([&](VoxelChunk&) { ++rendered; });
    world->VoxelPlace({15.5, 0.5, 0.5}, stone);  // border cell of chunk 0
    EXPECT_EQ(rendered, 2) << "both chunks that show faces of the cell are re-meshed";
    EXPECT_EQ(world->GetChunk(ChunkKey{1, 0, 0})->Revision(), before);
}

}  // namespace
}  // namespace Voxel
