/*
 * Keeps an enemy moving around and facing its target between attacks, and picks the next attack by
 * weighted chance. Tick drives the animator's movement values, holds still during an interaction,
 * and returns to pursuit when the target is beyond the aggro radius. Once recovery has run out and
 * an attack is chosen, it hands over to AttackState. The choice is passed through
 * AttackState->CurrentAttack, which GetNewAttack fills only when it is empty.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyAttackAction.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/StateMath.h"
#include "game/enemies/TargetMeasures.h"

namespace Brickvale {

State* CombatStanceState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
    const float dt = GetTime().DeltaTime;
    Engine::Animator* animator = enemyAnimatorManager.Animator;
    if (animator) {
        // Uses the direction chosen on an earlier tick, so a new choice made further down shows
        // from the next tick on.
        StateMath::DampFloat(*animator, "Vertical", _verticalMovementValue, 0.2f, dt);
        StateMath::DampFloat(*animator, "Horizontal", _horizontalMovementValue, 0.2f, dt);
    }
    // Re-arms the attack state on every tick, even during an interaction. Without this it would
    // skip its first strike on the next visit.
    if (AttackState) AttackState->HasPerformedAttack = false;

    if (enemyManager.IsInteracting) {
        if (animator) {
            // Overrides the damped values set above, so movement stops at once instead of fading
            // out.
            animator->SetFloat("Vertical", 0.0f);
            animator->SetFloat("Horizontal", 0.0f);
        }
        return this;
    }
    if (DistanceFromTarget(enemyManager) > enemyManager.MaximumAggroRadius) return PursueTargetState;

    // The direction is kept until the enemy leaves to attack. Leaving for pursuit does not reset
    // it.
    if (!_randomDestinationSet) {
        _randomDestinationSet = true;
        _verticalMovementValue = 0.5f;
        _horizontalMovementValue = StateMath::RandomRange(enemyManager.Random, -1, 1) == 0 ? 0.5f : -0.5f;
    }
    Engine::Transform& enemy = enemyManager.GetTransform();
    const glm::vec3 toTarget = TargetPosition(enemyManager) - enemy.Position();
    enemy.SetRotation(StateMath::TurnToward(enemy.Rotation(), toTarget, enemyManager.RotationSpeed * dt));

    // Tested before GetNewAttack, so an attack chosen on this tick starts on the next one at the
    // earliest.
    if (enemyManager.CurrentRecoveryTime <= 0.0f && AttackState && AttackState->CurrentAttack) {
        _randomDestinationSet = false;
        return AttackState;
    }
    GetNewAttack(enemyManager);
    return this;
}

void CombatStanceState::GetNewAttack(EnemyManager& enemyManager) {
    const float angle = StateMath::ViewAngle(GetTransform().Position(), GetTransform().Forward(), TargetPosition(enemyManager));
    const float distance = DistanceFromTarget(enemyManager);
    auto qualifies = [&](const EnemyAttackAction& a) {
        // The minimum distance is exclusive and the maximum inclusive, so two attacks whose ranges
        // meet at 2 do not both qualify at exactly 2.
        return distance <= a.MaximumDistanceNeededToAttack && distance > a.MinimumDistanceNeededToAttack &&
               angle <= a.MaximumAttackAngle && angle >= a.MinimumAttackAngle;
    };
    int total = 0;
    for (const EnemyAttackAction* attack : EnemyAttacks)
        if (attack && qualifies(*attack)) total += attack->AttackScore;
    // The draw is weighted by score. With qualifying scores 3 and 1 the total is 4: draws 0 to 2
    // take the first attack and 3 takes the second.
    const int draw = total > 0 ? StateMath::RandomRange(enemyManager.Random, 0, total) : 0;
    int running = 0;
    for (const EnemyAttackAction* attack : EnemyAttacks) {
        if (!attack || !qualifies(*attack)) continue;
        // Keeps an attack chosen earlier, and also ends the loop on the next qualifying entry
        // after one has been picked here.
        if (!AttackState || AttackState->CurrentAttack) return;
        running += attack->AttackScore;
        if (draw < running) AttackState->CurrentAttack = attack;
    }
}

}  // namespace Brickvale
