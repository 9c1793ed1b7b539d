/*
 * Runs a creature frame by frame: the recovery timer first, then one tick of the current state,
 * then the animator's flags, and movement last. The states steer it through its public fields and
 * by the state they return.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyLocomotion.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/NavMeshAgent.h"
#include "game/enemies/State.h"

namespace Brickvale {

void EnemyManager::Awake() {
    if (!_enemyLocomotion) _enemyLocomotion = GetComponentInChildren<EnemyLocomotion>(true);
    if (!_enemyAnimatorManager) _enemyAnimatorManager = GetComponentInChildren<EnemyAnimatorManager>(true);
    if (!_enemyStats) _enemyStats = GetComponentInChildren<EnemyStats>(true);
    if (!NavMeshAgent) NavMeshAgent = GetComponentInChildren<Brickvale::NavMeshAgent>(true);
    if (!EnemyRigidbody) EnemyRigidbody = GetComponent<Engine::Rigidbody>();
}

void EnemyManager::Update() {
    HandleRecoveryTimer();
    HandleCurrentAction();
    // Read after the tick, so an animation the state has just started already counts in
    // HandleMovement below. The state itself sees the flags from the previous frame.
    if (_enemyAnimatorManager && _enemyAnimatorManager->Animator) {
        IsInteracting = _enemyAnimatorManager->Animator->GetBool("isInteracting");
        CanDoCombo = _enemyAnimatorManager->Animator->GetBool("canDoCombo");
    }
    CanRotate = true;
    if (_enemyLocomotion) _enemyLocomotion->HandleMovement(*this);
}

void EnemyManager::FixedUpdate() {
    if (_enemyLocomotion) _enemyLocomotion->PhysicsStep(*this);
}

void EnemyManager::HandleRecoveryTimer() {
    if (CurrentRecoveryTime > 0.0f) CurrentRecoveryTime -= GetTime().DeltaTime;
    // With 0.010 seconds left and a frame of 0.016 the timer ends at -0.006, and the flag clears
    // in that same frame.
    if (IsPreformingAction && CurrentRecoveryTime <= 0.0f) IsPreformingAction = false;
}

void EnemyManager::HandleCurrentAction() {
    if (!CurrentState || !_enemyStats || !_enemyAnimatorManager) return;
    // A null result keeps the current state. A new state gets its first tick in the next frame.
    if (State* next = CurrentState->Tick(*this, *_enemyStats, *_enemyAnimatorManager)) SwitchToNextState(next);
}

}  // namespace Brickvale
