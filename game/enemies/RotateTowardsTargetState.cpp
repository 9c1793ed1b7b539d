/*
 * Zeroes the creature's movement floats, and once no interaction is running makes at most one
 * smoothed turning step toward the target before handing over to the combat stance.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/StateMath.h"
#include "game/enemies/TargetMeasures.h"

namespace Brickvale {

namespace {
// Angles under 45 degrees to either side ask for no turn: 30 gives false, 60 and -60 give true.
bool TurnsAt(float a) {
    return (a >= 100.0f && a <= 180.0f) || (a >= -180.0f && a <= -101.0f) || (a >= -100.0f && a <= -45.0f) ||
           (a >= 45.0f && a <= 100.0f);
}
}  // namespace

State* RotateTowardsTargetState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
    if (Engine::Animator* animator = enemyAnimatorManager.Animator) {
        animator->SetFloat("Vertical", 0.0f);
        animator->SetFloat("Horizontal", 0.0f);
    }
    Engine::Transform& enemy = enemyManager.GetTransform();
    const glm::vec3 direction = TargetPosition(enemyManager) - enemy.Position();
    const float angle = StateMath::SignedAngle(direction, enemy.Forward());
    if (enemyManager.IsInteracting) return this;
    if (TurnsAt(angle)) {
        const float y0 = StateMath::YawOf(GetTransform().Forward());
        const float y1 = StateMath::YawOf(direction);
        // _tmpRotationVelocity carries the turning speed from one call to the next, so the
        // smoothing goes on instead of starting from rest.
        const float yaw = StateMath::SmoothDampAngle(y0, y1, _tmpRotationVelocity, _rotationSmoothTime, GetTime().FixedDeltaTime);
        const glm::quat rotation = StateMath::YawRotation(yaw);
        // With a rigidbody the turn goes through the physics; without one the transform is set
        // directly.
        if (enemyManager.EnemyRigidbody) enemyManager.EnemyRigidbody->MoveRotation(rotation);
        else enemy.SetRotation(rotation);
    }
    return CombatStanceState;
}

}  // namespace Brickvale
