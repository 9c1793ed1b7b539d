/*
 * Holds the two states in which a creature waits for a target. Both go through the characters near
 * a point on the detection layer, store one that lies within the view angles as the controller's
 * CurrentTarget, and then hand over to the pursue state. Idle searches with the controller's
 * radius, ambush with its own much smaller default.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/CharacterStats.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/StateMath.h"

namespace Brickvale {

namespace {
// Both limits are exclusive: with the defaults of -50 and 50, an angle of 49 is in view and one of
// exactly 50 is not.
bool InView(const EnemyManager& enemy, float angle) {
    return enemy.MinimumDetectionAngle < angle && angle < enemy.MaximumDetectionAngle;
}
}  // namespace

State* IdleState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager&) {
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 forward = GetTransform().Forward();
    // The loop does not stop at the first match, so with several characters in view the last one
    // listed becomes the target.
    for (CharacterStats* character : StateMath::CharactersNear(GetScene(), position, enemyManager.DetectionRadius, DetectionLayer)) {
        const float angle = StateMath::ViewAngle(position, forward, character->GetTransform().Position());
        if (InView(enemyManager, angle)) enemyManager.CurrentTarget = character;
    }
    if (enemyManager.CurrentTarget) return PursueTargetState;
    return this;
}

State* AmbushState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
    if (IsSleeping && !enemyManager.IsInteracting && enemyAnimatorManager.Animator)
        enemyAnimatorManager.Animator->ApplyRootMotion = true;
    const glm::vec3 position = enemyManager.GetTransform().Position();
    const glm::vec3 forward = enemyManager.GetTransform().Forward();
    for (CharacterStats* character : StateMath::CharactersNear(GetScene(), position, DetectionRadius, DetectionLayer)) {
        const float angle = StateMath::ViewAngle(position, forward, character->GetTransform().Position());
        if (!InView(enemyManager, angle)) continue;
        enemyManager.CurrentTarget = character;
        IsSleeping = false;
        if (enemyAnimatorManager.Animator) enemyAnimatorManager.Animator->ApplyRootMotion = true;
    }
    // A target set earlier or from elsewhere also ends the wait, even if nobody is in view during
    // this tick.
    if (enemyManager.CurrentTarget) return PursueTargetState;
    return this;
}

}  // namespace Brickvale
