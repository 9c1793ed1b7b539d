/*
 * Shifts the scene origin through a world and checks that scene and world coordinates still agree
 * afterwards, that listeners and the move callback run in a fixed order, and that a pre-shift
 * listener can veto it.
 */
#include <gtest/gtest.h>

#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {

TEST(OriginShift, PositionsAndEditsSurviveAShift) {
    auto world = Testing::EmptyWorld();
    const VoxelType* stone = Testing::Type(*world, "Stone");
    const glm::dvec3 scenePos{1500.3, 10.0, -20.7};
    const glm::dvec3 worldPos = world->ToWorld(scenePos);
    world->VoxelPlace(worldPos, stone);

    std::vector<std::string> order;
    world->OnOriginShiftPre.AddListener([&](bool&) { order.push_back("pre"); });
    world->OnOriginShiftPost.AddListener([&](const glm::dvec3&) { order.push_back("post"); });
    glm::dvec3 moved{0.0};
    // The shift is the multiple of 16 at or below each horizontal coordinate: 1500.3 gives 93 × 16
    // = 1488 and -20.7 gives -2 × 16 = -32. Height stays out of it, so y is 0.
    auto shift = world->CheckOriginShift(scenePos, [&](const glm::dvec3& s) {
        order.push_back("move");
        moved = s;
    });
    ASSERT_TRUE(shift.has_value());
    EXPECT_EQ(*shift, glm::dvec3(1488.0, 0.0, -32.0)) << "whole chunks on x and z";
    EXPECT_EQ(order, (std::vector<std::string>{"pre", "move", "post"}));
    EXPECT_EQ(world->WorldPivot(), glm::dvec3(-1488.0, 0.0, 32.0));

    // The object that was at scenePos now sits at scenePos - shift; it maps to the same voxel.
    const glm::dvec3 newScene = scenePos - *shift;
    // The scene position is now (12.3, 10, 11.3); subtracting the pivot leads back to x = 1500.3.
    EXPECT_EQ(world->ToWorld(newScene), worldPos);
    EXPECT_EQ(world->GetVoxel(world->ToWorld(newScene)).Type, stone->Index);
    EXPECT_EQ(world->ToScene(worldPos), newScene);
    EXPECT_FALSE(world->CheckOriginShift(newScene).has_value()) << "near the origin again";
}

TEST(OriginShift, AListenerCanHoldItOff) {
    auto world = Testing::EmptyWorld();
    world->OnOriginShiftPre.AddListener([](bool& allow) { allow = false; });
    EXPECT_FALSE(world->ShiftOrigin({2048.0, 0.0, 0.0}));
    EXPECT_EQ(world->WorldPivot(), glm::dvec3(0.0));
}

}  // namespace
}  // namespace Voxel
