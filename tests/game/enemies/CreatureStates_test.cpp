/*
 * Checks decisions of the creature's states by calling Tick directly and comparing the state it
 * returns, the creature's target and the attack picked. Still spawns a creature and stops it,
 * StateOf finds the state component, and FacePlayerOffBy sets the angle to the player before the
 * tick. The returned state is only compared and is not made the creature's current one, so one
 * tick does not lead into the next.
 */
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/enemies/CharacterStats.h"
#include "game/enemies/EnemyAttackAction.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/StateMath.h"
#include "tests/game/enemies/CreatureArena.h"

namespace Brickvale::Testing {
namespace {

// The behaviour states ticked one at a time on a creature whose controller
// is switched off, so each tick is the test's own.
class CreatureStates : public CreatureArena {
protected:
    // Spawn runs two frames with the controller on, in which the creature may already pick a
    // target, so the target is cleared after the controller is stopped.
    EnemyManager& Still(glm::ivec3 relative, bool ambush = false) {
        EnemyManager& enemy = Spawn(relative, ambush);
        enemy.SetEnabled(false);
        enemy.CurrentTarget = nullptr;
        return enemy;
    }
    template <typename S>
    S& StateOf(EnemyManager& enemy) {
        Engine::GameObject* states = enemy.GetGameObject().FindChild("States");
        EXPECT_NE(states, nullptr);
        return *states->GetComponent<S>();
    }
    // Turns the creature so the player stands `degrees` off its forward.
    void FacePlayerOffBy(EnemyManager& enemy, float degrees) {
        const glm::vec3 toPlayer = Player->GetTransform().Position() - enemy.GetTransform().Position();
        // The yaw towards the player plus the offset: 0 looks straight at the player, 180 has the
        // player right behind.
        enemy.GetTransform().SetRotation(StateMath::YawRotation(StateMath::YawOf(toPlayer) + degrees));
    }
    State* Tick(State& state, EnemyManager& enemy) {
        return state.Tick(enemy, *enemy._enemyStats, *enemy._enemyAnimatorManager);
    }
};

TEST_F(CreatureStates, SeesAPlayerWithinItsViewAngleOnly) {
    EnemyManager& enemy = Still({0, 0, 6});
    auto& idle = StateOf<IdleState>(enemy);
    const struct {
        float degrees;
        bool seen;
    } cases[] = {{0.0f, true}, {40.0f, true}, {-40.0f, true}, {60.0f, false}, {-60.0f, false}, {180.0f, false}};
    for (const auto& c : cases) {
        // A target found in an earlier case would otherwise still be there in the cases that
        // expect none.
        enemy.CurrentTarget = nullptr;
        FacePlayerOffBy(enemy, c.degrees);
        State* next = Tick(idle, enemy);
        EXPECT_EQ(enemy.CurrentTarget != nullptr, c.seen) << c.degrees << "°";
        EXPECT_EQ(next == idle.PursueTargetState, c.seen) << c.degrees << "°";
    }
}

TEST_F(CreatureStates, ASleepingAmbusherWakesOnlyWhenThePlayerComesVeryClose) {
    EnemyManager& enemy = Still({0, 0, 3}, true);
    auto& ambush = StateOf<AmbushState>(enemy);
    ASSERT_EQ(enemy.CurrentState, &ambush);
    FacePlayerOffBy(enemy, 0.0f);
    EXPECT_EQ(Tick(ambush, enemy), &ambush) << "three units away";
    EXPECT_TRUE(ambush.IsSleeping);
    EXPECT_EQ(enemy.CurrentTarget, nullptr);

    const glm::vec3 player = Player->GetTransform().Position();
    glm::vec3 close = enemy.GetTransform().Position();
    close.x = player.x;
    // With x matched, the horizontal distance is exactly the 1.5 added to z; the height is kept.
    close.z = player.z + 1.5f;
    enemy.GetTransform().SetPosition(close);
    // The move changed the direction to the player, so the creature has to be aimed again.
    FacePlayerOffBy(enemy, 0.0f);
    EXPECT_EQ(Tick(ambush, enemy), ambush.PursueTargetState) << "one and a half units away";
    EXPECT_FALSE(ambush.IsSleeping);
    EXPECT_NE(enemy.CurrentTarget, nullptr);
}

TEST_F(CreatureStates, AttacksAreDrawnInProportionToTheirScores) {
    EnemyManager& enemy = Still({0, 0, 2});
    auto& stance = StateOf<CombatStanceState>(enemy);
    EnemyAttackAction strong, weak;
    strong.ActionAnimation = "Attack_01";
    strong.AttackScore = 3;
    weak.ActionAnimation = "Attack_02";
    weak.AttackScore = 1;
    // Both attacks get the same reach and the full circle of angles, so only their scores tell
    // them apart.
    for (EnemyAttackAction* a : {&strong, &weak}) {
        a->MaximumDistanceNeededToAttack = 10.0f;
        a->MaximumAttackAngle = 180.0f;
        a->MinimumAttackAngle = -180.0f;
    }
    stance.EnemyAttacks = {&strong, &weak};
    FacePlayerOffBy(enemy, 0.0f);
    enemy.CurrentTarget = Player->GetComponent<CharacterStats>();
    ASSERT_NE(enemy.CurrentTarget, nullptr);
    enemy.MaximumAggroRadius = 10.0f;  // stays in the stance
    enemy.CurrentRecoveryTime = 5.0f;  // chooses without attacking
    // A fixed seed makes repeated runs of one build draw the same sequence.
    enemy.Random.seed(20261225u);

    std::map<const EnemyAttackAction*, int> chosen;
    for (int draw = 0; draw < 4000; ++draw) {
        // Cleared so that each tick has to choose anew; a tick that chose nothing is counted under
        // the null key checked below.
        stance.AttackState->CurrentAttack = nullptr;
        ASSERT_EQ(Tick(stance, enemy), &stance);
        ++chosen[stance.AttackState->CurrentAttack];
    }
    EXPECT_EQ(chosen.count(nullptr), 0u);
    const double ratio = double(chosen[&strong]) / double(chosen[&weak]);
    // Scores of 3 and 1 should give about 3000 and 1000 draws. The band from 2.7 to 3.3 accepts
    // roughly 2920 to 3070 strong ones.
    EXPECT_NEAR(ratio, 3.0, 0.3) << chosen[&strong] << " strong, " << chosen[&weak] << " weak";
}

TEST_F(CreatureStates, CombosFollowOnlyWhenAllowed) {
    EnemyAttackAction follow, opener;
    follow.ActionAnimation = "Attack_02";
    opener.ActionAnimation = "Attack_01";
    opener.CanCombo = true;
    opener.ComboAction = &follow;
    const struct {
        bool allowed;
        bool combo;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // Each case gets a fresh creature, and those of earlier cases stay in the scene with their
        // controllers off.
        EnemyManager& enemy = Still({0, 0, 1});
        auto& attack = StateOf<AttackState>(enemy);
        enemy.CurrentTarget = Player->GetComponent<CharacterStats>();
        enemy.MaximumAggroRadius = 10.0f;
        enemy.AllowAIToPerformCombos = c.allowed;
        enemy.CanDoCombo = c.allowed;
        // At 100 the combo is meant to be certain, so the two flags above decide and not chance.
        enemy.ComboLikelyHood = 100.0f;
        attack.CurrentAttack = &opener;
        attack.HasPerformedAttack = false;
        State* next = Tick(attack, enemy);
        EXPECT_EQ(attack._willDoComboOnNextAttack, c.combo) << "allowed " << c.allowed;
        // With a combo, the tick has already put the follow-up in place of the opener.
        EXPECT_EQ(attack.CurrentAttack, c.combo ? &follow : &opener) << "allowed " << c.allowed;
        EXPECT_EQ(next == &attack, c.combo) << "a combo stays to strike again";
    }
}

TEST_F(CreatureStates, TurnsRoundOnlyForATargetWellToTheSideOrBehind) {
    const struct {
        float degrees;
        bool turns;
    } cases[] = {{180.0f, true}, {90.0f, true}, {-120.0f, true}, {30.0f, false}, {-30.0f, false}};
    for (const auto& c : cases) {
        EnemyManager& enemy = Still({0, 0, 4});
        auto& rotate = StateOf<RotateTowardsTargetState>(enemy);
        enemy.CurrentTarget = Player->GetComponent<CharacterStats>();
        FacePlayerOffBy(enemy, c.degrees);
        const float before = StateMath::YawOf(enemy.GetTransform().Forward());
        // The next state is the combat stance in every case, so whether the creature turned shows
        // only in the measured yaw.
        EXPECT_EQ(Tick(rotate, enemy), rotate.CombatStanceState);
        Game().Frames(2);  // the body takes the rotation at the physics step
        const float after = StateMath::YawOf(enemy.GetTransform().Forward());
        float moved = std::fabs(after - before);
        // Takes the shorter way round: from -179 to 179 the plain difference is 358, while the
        // real turn is 2.
        if (moved > 180.0f) moved = 360.0f - moved;
        EXPECT_EQ(moved > 0.5f, c.turns) << c.degrees << "° off turned " << moved << "°";
    }
}

}  // namespace
}  // namespace Brickvale::Testing
