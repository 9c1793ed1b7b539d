#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Keys.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include <nlohmann/json.hpp>
#include "tests/game/player/PlayerWorldArena.h"
#include "tests/support/LogCapture.h"

namespace Brickvale {
namespace {
using Testing::PitchTo;
using Testing::PlayerWorldArena;

class BlockActions : public PlayerWorldArena {};

TEST_F(BlockActions, PlacingReachesFiveUnitsAndNoFarther) {
    struct Case {
        int wallDistance;
        bool places;
    };
    for (const Case c : {Case{4, true}, Case{6, false}}) {
        SCOPED_TRACE(c.wallDistance);
        // The camera stands on the cell's front edge so the wall face is exactly that far.
        StandAt({0.5f, 0.0f});
        World().VoxelPlaceBox(Origin + glm::ivec3(-2, 0, 1), Origin + glm::ivec3(2, 6, 8), nullptr);
        World().VoxelPlaceBox(Origin + glm::ivec3(-2, 0, c.wallDistance), Origin + glm::ivec3(2, 4, c.wallDistance),
                              Type("Stone"));
        Aim(0.0f, 0.0f);
        const int before = AmountOf(ToolBar->CurrentHandItem().ID);
        int placed = 0;
        const auto id = Player->EventOnPlaceBlock.AddListener([&] { ++placed; });
        LeftClick();
        Player->EventOnPlaceBlock.RemoveListener(id);
        EXPECT_EQ(placed, c.places ? 1 : 0);
        EXPECT_EQ(At({0, 1, c.wallDistance - 1}).Name, c.places ? "Grass" : "Empty");
        EXPECT_EQ(AmountOf(ToolBar->CurrentHandItem().ID), c.places ? before - 1 : before);
    }
}

TEST_F(BlockActions, TheTargetedBlockGetsOneHighlightBoxAFrame) {
    Engine::Renderer* renderer = Game().Runtime().Services().Get<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    Place({0, 1, 2}, "Stone");
    Aim(PitchTo(CameraPosition(), glm::vec3(Origin + glm::ivec3(0, 1, 2)) + 0.5f), 0.0f);
    Game().Frames(3);
    ASSERT_TRUE(World().Highlight().visible);
    EXPECT_EQ(World().Highlight().cell, Origin + glm::ivec3(0, 1, 2));
    EXPECT_EQ(renderer->LastFrameStats().HighlightBoxes, 1);
}

TEST_F(BlockActions, ATapOnAnOutlineVoxelSwitchesToBuildAndFillsIt) {
    Place({0, 1, 2}, "Stone Trans");
    ASSERT_TRUE(Type("Stone Trans")->ForAutoBuilding);
    const int before = AmountOf(ToolBar->CurrentHandItem().ID);
    ASSERT_EQ(Player->CurrentAction(), CurrentAction::Block);
    LeftClick();
    EXPECT_EQ(Player->CurrentAction(), CurrentAction::Build);
    EXPECT_EQ(At({0, 1, 1}).Name, "Empty") << "nothing is built against the outline";
    EXPECT_EQ(At({0, 1, 2}).Name, "Stone") << "the same tap fills it as a build tap";
    EXPECT_EQ(AmountOf(ToolBar->CurrentHandItem().ID), before);
}

TEST_F(BlockActions, PlacingIntoTheCameraCellMovesTheBodyByTheFaceNormal) {
    // The camera near the back of its cell: the aim's forward offset stays inside it.
    StandAt({0.5f, 0.05f});
    Place({0, 1, 1}, "Stone");
    Aim(0.0f, 0.0f);
    const glm::vec3 before = Player->GetTransform().Position();
    const glm::ivec3 cameraCell = Voxel::FloorToCell(glm::dvec3(CameraPosition()));
    ASSERT_EQ(cameraCell, Origin + glm::ivec3(0, 1, 0));
    LeftClick();
    Game().Frames(3);
    EXPECT_EQ(At({0, 1, 0}).Name, "Grass");
    const glm::vec3 after = Player->GetTransform().Position();
    EXPECT_NEAR(after.z - before.z, -1.0f, 0.1f);
    EXPECT_NEAR(after.x, before.x, 0.1f);
}

TEST_F(BlockActions, ABlockNeverGoesIntoThePlayersBody) {
    Testing::LogCapture log;
    const int id = ToolBar->CurrentHandItem().ID;
    int placed = 0;
    Player->EventOnPlaceBlock.AddListener([&] { ++placed; });
    const int before = AmountOf(id);

    // Straight down: the cell above the floor is where the feet are.
    Aim(89.0f, 0.0f);
    LeftClick();
    EXPECT_EQ(At({0, 0, 0}).Name, "Empty");

    // The camera's own cell with a wall behind: the body cannot step back.
    StandAt({0.5f, 0.05f});
    Place({0, 1, 1}, "Stone");
    World().VoxelPlaceBox(Origin + glm::ivec3(-1, 0, -1), Origin + glm::ivec3(1, 2, -1), Type("Stone"));
    WaitForPlayer();
    Aim(0.0f, 0.0f);
    const glm::vec3 standing = Player->GetTransform().Position();
    LeftClick();
    Game().Frames(3);
    EXPECT_EQ(At({0, 1, 0}).Name, "Empty");
    EXPECT_NEAR(glm::distance(Player->GetTransform().Position(), standing), 0.0f, 0.1f);

    EXPECT_EQ(placed, 0);
    EXPECT_EQ(AmountOf(id), before) << "no block taken for a refused placement";
    // Each refusal says so with the cancel sound, a clip of its own.
    EXPECT_EQ(log.Count("Unknown sound"), 0u);
    Engine::AudioSystem* audio = Engine::AudioSystem::Find();
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->Clip(Player->cancelSound), nullptr);
}

TEST_F(BlockActions, ABodyInsideBlocksIsMovedOutOntoThem) {
    // Its cell and every cell around it, the last free one included, filled.
    World().VoxelPlaceBox(Origin + glm::ivec3(-2, 0, -2), Origin + glm::ivec3(2, 3, 2), Type("Stone"));
    Game().Frames(10);
    const glm::vec3 p = Player->GetTransform().Position();
    EXPECT_FALSE(World().IsSolid(Voxel::FloorToCell(World().ToWorld(glm::dvec3(p)))));
    EXPECT_GE(p.y, static_cast<float>(Origin.y + 4) - 0.1f) << "on top of the blocks";
}

TEST_F(BlockActions, ABodyBelowTheWorldsFloorComesBackToTheSurface) {
    const glm::vec3 start = Player->GetTransform().Position();
    const glm::vec3 fallen{start.x, static_cast<float>(World().Definition().minHeight) - 150000.0f, start.z};
    Player->MoveTo(fallen);
    Player->Body()->SetVelocity({0.0f, -400.0f, 0.0f});
    Game().Frames(120);
    const glm::vec3 p = Player->GetTransform().Position();
    const float surface = World().GetTerrainHeight(World().ToWorld(glm::dvec3(p)));
    EXPECT_GE(p.y, surface - 0.1f);
    EXPECT_LT(p.y, static_cast<float>(Origin.y)) << "on the terrain under the arena";
    EXPECT_FALSE(World().IsSolid(Voxel::FloorToCell(World().ToWorld(glm::dvec3(p)))));
}

// A right click aims where the view faces as it swings, not along the last
// left click's aim.
TEST_F(BlockActions, AHoldSwingHitsWhatTheViewFaces) {
    Place({0, 1, 3}, "Stone");
    Place({2, 1, 0}, "Stone");  // what the view faces when the swing comes
    Aim(0.0f, 0.0f);
    LeftClick();  // places a block against the wall
    ASSERT_EQ(At({0, 1, 2}).Name, "Grass");
    std::vector<glm::ivec3> damaged;
    World().OnVoxelDamaged.AddListener([&](const Voxel::VoxelDamageResult& r) { damaged.push_back(r.cell - Origin); });
    Aim(0.0f, 90.0f);
    RightClick();
    Game().Seconds(0.6f);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0], glm::ivec3(2, 1, 0));
    EXPECT_EQ(At({0, 1, 2}).Name, "Grass") << "the last left click's aim is not hit";
}

TEST_F(BlockActions, ARefusedSwingLeavesTheMovementAxesAsTheyWere) {
    Player->SetCurrentAction(CurrentAction::Hit);
    Aim(0.0f, 0.0f);
    Game().Frames(2);
    LeftClick();  // the swing starts
    ASSERT_FALSE(Player->CanHit());
    // The camera turns to +x at the end of this frame; the axes follow in the next one's update.
    Player->_mouseLook._yRotation = 90.0f;
    Game().Frames(1);
    const glm::vec3 forward = Player->ForwardAxis();
    ASSERT_LT(glm::dot(forward, glm::vec3(1, 0, 0)), 0.5f);

    // A tap and a hold during the swing are both refused, and the axes stay.
    Game().MouseDown(Centre.x, Centre.y);
    Game().Frames(1);
    EXPECT_NEAR(glm::distance(Player->ForwardAxis(), forward), 0.0f, 1e-4f);
    Game().MouseUp(Centre.x, Centre.y);
    Game().MouseDown(Centre.x, Centre.y, Engine::MouseButton::Right);
    Game().Frames(1);
    EXPECT_NEAR(glm::distance(Player->ForwardAxis(), forward), 0.0f, 1e-4f);
    Game().MouseUp(Centre.x, Centre.y, Engine::MouseButton::Right);

    // A frame without a request turns them; the swing's end re-allows hitting.
    Game().Frames(1);
    EXPECT_GT(glm::dot(Player->ForwardAxis(), glm::vec3(1, 0, 0)), 0.95f);
    EXPECT_TRUE(Game().RunUntil([&] { return Player->CanHit(); }, 60));
}

TEST_F(BlockActions, HittingAnOutlineOrBedrockDoesNothing) {
    // A first swing at stone sets the aim and lands.
    Place({0, 1, 2}, "Stone");
    int hits = 0;
    Player->EventOnHitBlock.AddListener([&] { ++hits; });
    Player->SetCurrentAction(CurrentAction::Hit);
    LeftClick();
    Game().Seconds(0.6f);
    ASSERT_EQ(hits, 1);
    for (const char* name : {"Stone Trans", "Bedrock"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Type(name), nullptr);
        Place({0, 1, 2}, name);
        RightClick();  // swings along the same aim
        Game().Seconds(0.6f);
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(At({0, 1, 2}).Name, name);
    }
}

}  // namespace
}  // namespace Brickvale

namespace Brickvale {
namespace {

TEST_F(BlockActions, TheReportNamesThePlayersStateBesideTheRecord) {
    Player->SetCurrentAction(CurrentAction::Hit);
    Game().PressKey(Engine::Key::F);  // flies
    nlohmann::ordered_json report;
    Game().Runtime().CollectReport.Invoke(report);
    const auto& player = report["game"]["player"];
    ASSERT_TRUE(player.contains("position"));
    const glm::vec3 p = Player->GetTransform().Position();
    EXPECT_NEAR(player["position"][0].get<float>(), p.x, 0.2f);
    EXPECT_NEAR(player["position"][1].get<float>(), p.y, 0.2f);
    EXPECT_EQ(player["on_ground"], Player->OnGround());
    EXPECT_EQ(player["in_water"], false);
    EXPECT_EQ(player["flying"], true);
    EXPECT_EQ(player["current_action"], "Hit");
    EXPECT_TRUE(player.contains("gold")) << "the record's own keys stay";
}

}  // namespace
}  // namespace Brickvale
