/*
 * Steers a creature after its target and hands over to the combat stance once the distance is no
 * more than MaximumAggroRadius. The agent finds the way, while the turning is done here from its
 * desired velocity.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/NavMeshAgent.h"
#include "game/enemies/StateMath.h"
#include "game/enemies/TargetMeasures.h"

namespace Brickvale {

State* PursueTargetState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
    const float dt = GetTime().DeltaTime;
    Engine::Transform& enemy = enemyManager.GetTransform();
    if (NavMeshAgent* agent = enemyManager.NavMeshAgent) {
        // With this on, the agent's LateUpdate would overwrite the rotation set below.
        agent->UpdateRotation = false;
        agent->SetDestination(TargetPosition(enemyManager));
        enemy.SetRotation(StateMath::TurnToward(enemy.Rotation(), agent->DesiredVelocity(), enemyManager.RotationSpeed * dt));
    }
    // The destination and the turn above are still refreshed during an interaction.
    if (enemyManager.IsInteracting) return this;
    const float distance = DistanceFromTarget(enemyManager);
    if (distance > enemyManager.MaximumAggroRadius) {
        if (enemyAnimatorManager.Animator) StateMath::DampFloat(*enemyAnimatorManager.Animator, "Vertical", 1.0f, 0.1f, dt);
        return this;
    }
    return CombatStanceState;
}

}  // namespace Brickvale
