/*
 * Carries out the attack held in CurrentAttack and, if a roll allows it, a follow-up. Each tick
 * turns the enemy where permitted, gives up when the target is too far away, then starts whichever
 * strike is due. The state returns itself while a follow-up is pending and otherwise hands over to
 * RotateTowardsTargetState. CombatStanceState chooses CurrentAttack and clears HasPerformedAttack,
 * which is what allows the next first strike.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyAttackAction.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/StateMath.h"
#include "game/enemies/TargetMeasures.h"

namespace Brickvale {

State* AttackState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
    const float dt = GetTime().DeltaTime;
    if (enemyManager.CanRotate && enemyManager.IsInteracting) {
        // The turn follows the frame time like every other state's; a rate
        // divided by it would snap round in one frame.
        Engine::Transform& self = GetTransform();
        const glm::vec3 direction = TargetPosition(enemyManager) - self.Position();
        const glm::quat turned = StateMath::TurnToward(self.Rotation(), direction, enemyManager.RotationSpeed * dt);
        Engine::Transform& enemy = enemyManager.GetTransform();
        // Cancels this object's local rotation, so that when it sits directly under the enemy, it
        // is this object that ends up with the turned rotation.
        enemy.SetRotation(turned * glm::inverse(self.LocalRotation()));
    }
    if (DistanceFromTarget(enemyManager) > enemyManager.MaximumAggroRadius) return PursueTargetState;

    Engine::Animator* animator = enemyAnimatorManager.Animator;
    // By now CurrentAttack is the follow-up stored by the roll, and it waits here until CanDoCombo
    // is set.
    if (_willDoComboOnNextAttack && enemyManager.CanDoCombo && CurrentAttack) {
        _willDoComboOnNextAttack = false;
        enemyAnimatorManager.PlayTargetAnimation(CurrentAttack->ActionAnimation, true);
        if (animator) animator->ApplyRootMotion = true;
        enemyManager.CurrentRecoveryTime = CurrentAttack->RecoveryTime;
        // Clearing the attack also keeps the first-strike block below from running, and leaves
        // combat stance free to choose anew.
        CurrentAttack = nullptr;
    }
    if (!HasPerformedAttack && CurrentAttack) {
        enemyAnimatorManager.PlayTargetAnimation(CurrentAttack->ActionAnimation, true);
        if (animator) animator->ApplyRootMotion = true;
        enemyManager.CurrentRecoveryTime = CurrentAttack->RecoveryTime;
        HasPerformedAttack = true;
        // Must come after the animation and recovery time are read, because the roll may replace
        // or clear CurrentAttack.
        RollForComboChance(enemyManager);
    }
    if (_willDoComboOnNextAttack && HasPerformedAttack) return this;
    return RotateTowardsTargetState;
}

void AttackState::RollForComboChance(EnemyManager& enemyManager) {
    const float draw = static_cast<float>(StateMath::RandomRange(enemyManager.Random, 0, 100));
    // A likelihood of 30 passes on a draw of 30 and fails on 31. A failed roll leaves
    // CurrentAttack as it was, so the same attack remains selected.
    if (!enemyManager.AllowAIToPerformCombos || enemyManager.ComboLikelyHood < draw) return;
    if (CurrentAttack && CurrentAttack->ComboAction) {
        _willDoComboOnNextAttack = true;
        CurrentAttack = CurrentAttack->ComboAction;
    } else {
        _willDoComboOnNextAttack = false;
        CurrentAttack = nullptr;
    }
}

}  // namespace Brickvale
