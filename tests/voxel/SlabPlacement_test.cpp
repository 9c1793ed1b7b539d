/*
 * Checks which half slabs fit around physics bodies, and how rays treat a slab's empty half when a
 * collider stands behind it. Two tests drop a body, let it settle and assert its resting height
 * first, because their tables of overlaps are worked out from that height. The third uses a post
 * that stays where it is put. Bodies have a layer of their own, so a mask can leave them out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/physics/VoxelPhysicsAdapter.h"
#include "voxel/world/SampleTerrain.h"
#include "tests/voxel/VoxelPhysicsScene.h"

namespace Voxel {
namespace {

// A bit number, not a mask: masks are built with 1u << BodyLayer.
constexpr int BodyLayer = 8;

// Slabs and bodies in the air above a streamed sample world.
class SlabPlacementThreads : public VoxelPhysicsScene {
protected:
    void SetUp() override { LoadWorld("SlabPlacement"); }
    VoxelWorld& World() { return env->World(); }
    const VoxelType* Type(const char* name) { return World().Types().Find(name); }
    // Adding 0.5 aims at the middle of the cell, away from its borders. A failed assertion leaves
    // only this helper, and the calling test runs on.
    void Place(const glm::ivec3& cell, const char* type) {
        ASSERT_TRUE(World().VoxelPlace(glm::dvec3(cell) + glm::dvec3(0.5), Type(type))) << type;
    }
    // A body that falls from the position until it rests.
    Engine::Rigidbody& Drop(Engine::GameObject& object, glm::vec3 position) {
        // Layer and position are set before the Rigidbody is added, and callers add the collider
        // before that. The fall itself happens in Settle.
        object.Layer = BodyLayer;
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Engine::Rigidbody>();
    }
    void Settle() {
        // 120 steps of a sixtieth make two simulated seconds, however fast the machine is.
        for (int i = 0; i < 120; ++i) runtime.Frame(1.0f / 60.0f);
    }
    bool Overlaps(const glm::ivec3& cell, const char* type, Engine::LayerMask mask = Engine::AllLayers) {
        return World().IsVoxelOverlappingObjects(glm::dvec3(cell) + glm::dvec3(0.5), Type(type), mask);
    }
};

struct FitCase {
    glm::ivec3 cell;
    const char* type;
    bool overlaps;
};

TEST_F(SlabPlacementThreads, ALowerSlabFitsUnderABodyInTheUpperHalf) {
    // A crate across a one-cell gap between two lower slabs: its bottom at
    // 60.5 leaves the lower half of the gap free.
    Place({40, 60, 20}, "Stone Slab");
    Place({42, 60, 20}, "Stone Slab");
    Engine::GameObject& crate = runtime.ActiveScene().CreateObject("Crate");
    // Centred on x = 41.5, the crate reaches from 40.3 to 42.7 and so rests on both slabs. At rest
    // its centre is at 60.5 + 0.5 = 61.0 and its top at 61.5.
    crate.AddComponent<Engine::BoxCollider>().Size = {2.4f, 1.0f, 0.8f};
    const Engine::Rigidbody& body = Drop(crate, {41.5f, 62.5f, 20.5f});
    Settle();
    ASSERT_NEAR(body.Position().y, 61.0f, 0.02f) << "resting on the slabs";

    // Touching is not overlapping: the lower slab at y 60 ends at 60.5, where the crate begins,
    // and the upper slab at y 61 begins at 61.5, where it ends.
    const FitCase cases[] = {
        {{41, 60, 20}, "Stone Slab", false},
        {{41, 60, 20}, "Stone Slab Top", true},
        {{41, 60, 20}, "Stone", true},
        {{41, 61, 20}, "Stone Slab", true},
        {{41, 61, 20}, "Stone Slab Top", false},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(Overlaps(c.cell, c.type), c.overlaps) << c.type << " at y " << c.cell.y;
    EXPECT_FALSE(Overlaps({41, 60, 20}, "Stone", ~(1u << BodyLayer))) << "only the layers asked for count";
}

TEST_F(SlabPlacementThreads, AnUpperSlabFitsOverTheHeadOfAPlayerSizedBody) {
    // A body the player's size (capsule 0.4 by 1.8) on a lower slab: 60.5 to 62.3.
    Place({46, 60, 20}, "Stone Slab");
    Engine::GameObject& player = runtime.ActiveScene().CreateObject("Body");
    auto& capsule = player.AddComponent<Engine::CapsuleCollider>();
    capsule.Radius = 0.4f;
    capsule.Height = 1.8f;
    const Engine::Rigidbody& body = Drop(player, {46.5f, 63.0f, 20.5f});
    Settle();
    // The height of 1.8 includes the round ends, so the centre rests at 60.5 + 0.9.
    ASSERT_NEAR(body.Position().y, 61.4f, 0.02f) << "standing on the slab";

    // The head at 62.3 cuts into the lower half of cell 62, but stays 0.2 below the upper half.
    const FitCase cases[] = {
        {{46, 62, 20}, "Stone Slab Top", false},
        {{46, 62, 20}, "Stone Slab", true},
        {{46, 62, 20}, "Stone", true},
        {{46, 61, 20}, "Stone Slab Top", true},
        {{46, 63, 20}, "Stone Slab", false},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(Overlaps(c.cell, c.type), c.overlaps) << c.type << " at y " << c.cell.y;
}

TEST_F(SlabPlacementThreads, RaysThroughTheEmptyHalfSeeTheBodyBehind) {
    Place({50, 60, 22}, "Stone Slab");
    Engine::GameObject& post = runtime.ActiveScene().CreateObject("Post");
    post.Layer = BodyLayer;
    post.GetTransform().SetPosition({50.5f, 60.5f, 25.5f});
    const auto* collider = static_cast<const Engine::Collider*>(&post.AddComponent<Engine::BoxCollider>());
    const ColliderId postId = VoxelPhysicsAdapter::IdOf(collider);
    runtime.Frame(1.0f / 60.0f);

    VoxelHitInfo hit;
    // At y = 60.75 the ray passes over the slab, whose top is at 60.5, and meets the post's near
    // face at z = 25.
    const Ray overSlab{{50.5, 60.75, 19.5}, {0, 0, 1}};
    ASSERT_TRUE(World().RayCast(overSlab, hit, 20.0f));
    EXPECT_EQ(hit.collider, postId);
    EXPECT_NEAR(hit.point.z, 25.0, 1e-3);
    EXPECT_FALSE(hit.OnVoxel());
    // Ignored, or off the mask: the ray goes on past the post.
    World().RayCast(overSlab, hit, 20.0f, 0, postId);
    EXPECT_NE(hit.collider, postId);
    World().RayCast(overSlab, hit, 20.0f, 0, 0, ~(1u << BodyLayer));
    EXPECT_NE(hit.collider, postId);

    // Level with the slab itself: the slab, in front of the post.
    ASSERT_TRUE(World().RayCast({{50.5, 60.25, 19.5}, {0, 0, 1}}, hit, 20.0f));
    EXPECT_TRUE(hit.OnVoxel());
    EXPECT_EQ(hit.voxelPosition, glm::ivec3(50, 60, 22));
    EXPECT_NEAR(hit.point.z, 22.0, 1e-6);
}

}  // namespace
}  // namespace Voxel
