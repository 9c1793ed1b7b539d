/*
 * Runs the whole creature, controller included, through damage, its health bar and its way round
 * an obstacle. The tests change health or the world directly, then step the game by frames or
 * seconds until the bar, the navigation mesh and the states have caught up.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/enemies/CreatureKinds.h"
#include "game/enemies/Creatures.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/NavArea.h"
#include "game/enemies/NavMeshAgent.h"
#include "game/enemies/UIEnemyHealthBar.h"
#include "tests/game/enemies/CreatureArena.h"

namespace Brickvale::Testing {
namespace {

TEST_F(CreatureArena, TwoHitsOfSixtyKillAndAThirdChangesNothing) {
    EnemyManager& enemy = Spawn({3, 0, 6});
    EnemyStats& stats = *enemy._enemyStats;
    ASSERT_EQ(stats.CurrentHealth, 100);
    stats.TakeDamage(60);
    EXPECT_EQ(stats.CurrentHealth, 40);
    EXPECT_FALSE(stats.IsDead);
    // 40 less 60 would be -20; health stops at zero instead.
    stats.TakeDamage(60);
    EXPECT_EQ(stats.CurrentHealth, 0);
    EXPECT_TRUE(stats.IsDead);
    EXPECT_EQ(enemy._enemyAnimatorManager->Animator->CurrentStateName(), "Dead_01");
    stats.TakeDamage(60);
    EXPECT_EQ(stats.CurrentHealth, 0);

    UIEnemyHealthBar& bar = *stats.EnemyHealthBar;
    // The slider is still there right after the killing hit and goes in the frame that follows.
    ASSERT_TRUE(bar.SliderExists());
    Game().Frames(1);
    EXPECT_FALSE(bar.SliderExists());
    EXPECT_EQ(enemy.GetGameObject().FindChild("HealthBar"), nullptr);
}

TEST_F(CreatureArena, HitOfZeroShowsTheBarForThreeSeconds) {
    EnemyManager& enemy = Spawn({3, 0, 6});
    Engine::GameObject* bar = enemy.GetGameObject().FindChild("HealthBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->ActiveSelf());
    // A hit of zero costs no health but still brings up the bar.
    enemy._enemyStats->TakeDamage(0);
    EXPECT_EQ(enemy._enemyStats->CurrentHealth, 100);
    Game().Frames(1);
    EXPECT_TRUE(bar->ActiveSelf());
    // One frame and 2.8 s stay just short of three seconds; the 0.4 s below carry the total to
    // about 3.2 s.
    Game().Seconds(2.8f);
    EXPECT_TRUE(bar->ActiveSelf());
    Game().Seconds(0.4f);
    EXPECT_FALSE(bar->ActiveSelf());
}

TEST_F(CreatureArena, FindsItsWayAroundAWallPlacedInItsPath) {
    // The player at the arena's near end, the creature at the far end, facing it.
    EnemyManager& enemy = Spawn({0, 0, 8});
    enemy.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    // The creature must stand on the mesh before the wall goes up, so that the wall changes a mesh
    // already in use.
    ASSERT_TRUE(Game().RunUntil([&] { return enemy.NavMeshAgent->OnMesh(); }, 600));
    // A wall across the arena but for a gap at its east end.
    for (int x = -5; x <= 3; ++x)
        for (int y = 0; y <= 2; ++y) World().VoxelPlace(glm::dvec3(Origin + glm::ivec3(x, y, 4)) + 0.5, Type("Stone"));
    ASSERT_TRUE(Game().RunUntil([&] { return Area->Mesh()->Settled(); }, 600));
    // Either state means the creature has come close enough to fight. The limit of 60 * 30 frames
    // is 30 seconds of game time.
    const bool reached = Game().RunUntil([&] { return dynamic_cast<CombatStanceState*>(enemy.CurrentState) != nullptr ||
                                                      dynamic_cast<AttackState*>(enemy.CurrentState) != nullptr; },
                                         60 * 30);
    EXPECT_TRUE(reached);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), Player->GetTransform().Position()), 2.0f);
}

}  // namespace
}  // namespace Brickvale::Testing
