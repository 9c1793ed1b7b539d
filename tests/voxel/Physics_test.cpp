/*
 * Runs the voxel world and the engine's physics in one scene and checks that each sees the other's
 * shapes. The fixture loads the world with a crate hanging in the air, which the first tests use
 * as an obstacle for voxel placement and voxel rays. The later tests go the other way: a physics
 * ray must land on the same cell as a voxel ray, and falling balls must come to rest on blocks and
 * half slabs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/SampleTerrain.h"
#include "tests/voxel/VoxelPhysicsScene.h"

namespace Voxel {
namespace {

// The voxel world and the engine's physics, with a crate in the air.
class VoxelPhysicsThreads : public VoxelPhysicsScene {
protected:
    void SetUp() override {
        LoadWorld("Physics", [this](Engine::Scene& scene) {
            Engine::GameObject& crate = scene.CreateObject("Crate");
            crate.GetTransform().SetPosition({8.5f, 60.5f, 8.5f});
            box = &crate.AddComponent<Engine::BoxCollider>();
        });
    }
    // Not owned: the component belongs to the crate in the scene, and the pointer is filled in
    // while the scene loads.
    Engine::BoxCollider* box = nullptr;
};

TEST_F(VoxelPhysicsThreads, PlacingIsRefusedWhereABodyIs) {
    VoxelWorld& w = env->World();
    EXPECT_TRUE(w.IsVoxelOverlappingObjects({8.5, 60.5, 8.5}, w.Types().Find("Stone")));
    // The crate spans x from 8 to 9, so the cell from 10 to 11 is clear of it.
    EXPECT_FALSE(w.IsVoxelOverlappingObjects({10.5, 60.5, 8.5}, w.Types().Find("Stone")));
    EXPECT_FALSE(w.IsVoxelOverlappingObjects({8.5, 60.5, 8.5}, w.Types().Find("Tall Grass"))) << "plants never block";
    EXPECT_FALSE(w.IsVoxelOverlappingObjects({8.5, 58.5, 8.5}, w.Types().Find("Stone"))) << "the voxels themselves do not count";
}

TEST_F(VoxelPhysicsThreads, VoxelRaysSeeCollidersAndIgnoreTheOneAskedTo) {
    VoxelWorld& w = env->World();
    const Ray down{{8.5, 63.5, 8.5}, {0, -1, 0}};
    VoxelHitInfo hit;
    ASSERT_TRUE(w.RayCast(down, hit, 100.0f));
    EXPECT_NE(hit.collider, 0u);
    // A collider hit has no voxel, which -1 marks; the point is the crate's top, 60.5 + 0.5 = 61.
    EXPECT_EQ(hit.voxelIndex, -1);
    EXPECT_NEAR(hit.point.y, 61.0, 1e-3);
    // The id is the address of the Collider base, so the pointer is converted to that base before
    // it becomes an integer; a derived pointer may hold a different address.
    const auto boxId = static_cast<ColliderId>(reinterpret_cast<std::uintptr_t>(static_cast<Engine::Collider*>(box)));
    EXPECT_EQ(hit.collider, boxId);
    ASSERT_TRUE(w.RayCast(down, hit, 100.0f, 0, boxId));
    EXPECT_TRUE(hit.OnVoxel()) << "past the ignored crate onto the ground";
    EXPECT_LT(hit.point.y, 60.0);
}

TEST_F(VoxelPhysicsThreads, PhysicsRaysLandOnTheVoxelGround) {
    VoxelWorld& w = env->World();
    VoxelHitInfo voxelHit;
    ASSERT_TRUE(w.RayCast({{20.5, 60.5, 20.5}, {0, -1, 0}}, voxelHit, 100.0f, OpacitySolid));
    Engine::RaycastHit physicsHit;
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find(runtime.ActiveScene());
    ASSERT_NE(physics, nullptr);
    ASSERT_TRUE(physics->Raycast({{20.5f, 60.5f, 20.5f}, {0.0f, -1.0f, 0.0f}}, physicsHit, 100.0f));
    EXPECT_NEAR(physicsHit.Point.y, voxelHit.point.y, 1e-3) << "both see the same top face";
    EXPECT_EQ(physicsHit.Cell, voxelHit.voxelPosition);
}

TEST_F(VoxelPhysicsThreads, BodiesRestOnTheFilledPartOfTheirCell) {
    VoxelWorld& w = env->World();
    struct Case {
        const char* type;
        float surface;  // top of the block placed in cell y = 60
    };
    // A top slab fills the upper half of its cell and so ends at 61 like a full block; only the
    // lower slab ends at 60.5.
    const Case cases[] = {{"Stone", 61.0f}, {"Stone Slab", 60.5f}, {"Stone Slab Top", 61.0f}};
    float x = 30.5f;
    std::vector<Engine::Rigidbody*> bodies;
    for (const Case& c : cases) {
        ASSERT_TRUE(w.VoxelPlace({x, 60.5, 20.5}, w.Types().Find(c.type))) << c.type;
        Engine::GameObject& ball = runtime.ActiveScene().CreateObject(c.type);
        ball.GetTransform().SetPosition({x, 62.0f, 20.5f});
        ball.AddComponent<Engine::SphereCollider>().Radius = 0.3f;
        bodies.push_back(&ball.AddComponent<Engine::Rigidbody>());
        x += 3.0f;
    }
    // Two simulated seconds, for the balls to fall and settle.
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0f / 60.0f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Position is the ball's centre, so taking off the radius gives its lowest point: a centre
        // at 61.3 means resting on 61.
        EXPECT_NEAR(bodies[i]->Position().y - 0.3f, cases[i].surface, 0.02f) << cases[i].type;
        EXPECT_NEAR(w.GetTopMostHeight({30.5 + 3.0 * static_cast<double>(i), 55.0, 20.5}, 10.0f), cases[i].surface, 1e-5)
            << cases[i].type;
    }
}

}  // namespace
}  // namespace Voxel
