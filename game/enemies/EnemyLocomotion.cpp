#include "game/enemies/EnemyLocomotion.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/NavMeshAgent.h"
#include "game/enemies/TargetMeasures.h"

namespace Brickvale {

void EnemyLocomotion::Start() {
    if (CharacterCollider && CharacterCollisionBlocker)
        Engine::PhysicsWorld::Of(GetScene()).IgnoreCollision(*CharacterCollider, *CharacterCollisionBlocker, true);
    _rightAxis = {1, 0, 0};
    _forwardAxis = {0, 0, 1};
    _minGroundDotProduct = std::cos(glm::radians(_maxGroundAngle));
    _minClimbDotProduct = std::cos(glm::radians(_maxClimbAngle));
}

void EnemyLocomotion::PhysicsStep(EnemyManager& enemy) {
    ++_stepsSinceLastGrounded;
    ++_stepsSinceLastJump;
    _inputDirection = enemy.GetTransform().Forward();
    // The ground search of the player's body over the contacts gathered
    // since the last step. Nothing gathers any for a creature, whose agent
    // carries it, so this finds no ground and sets no velocity.
    bool found = false;
    float bestY = 0.0f;
    for (const Engine::ContactPoint& contact : allContactPoints) {
        if (contact.Normal.y > 0.0001f && (!found || contact.Normal.y > bestY)) {
            found = true;
            bestY = contact.Normal.y;
        }
    }
    _desiresClimbing = false;
    if (found) _stepsSinceLastGrounded = 0;
    allContactPoints.clear();
    _groundContactCount = _steepContactCount = _climbContactCount = 0;
    _contactNormal = _steepNormal = _climbNormal = glm::vec3(0.0f);
}

void EnemyLocomotion::HandleMovement(EnemyManager& enemy) {
    NavMeshAgent* agent = enemy.NavMeshAgent;
    if (!agent) return;
    const bool dead = enemy._enemyStats && enemy._enemyStats->IsDead;
    // A creature busy with an attack, a hit or its death stands where it is.
    if (dead || enemy.IsInteracting) {
        agent->Stop();
        return;
    }
    if (dynamic_cast<PursueTargetState*>(enemy.CurrentState)) return;  // the state walks it along the path
    Engine::Animator* animator = enemy._enemyAnimatorManager ? enemy._enemyAnimatorManager->Animator : nullptr;
    if (!dynamic_cast<CombatStanceState*>(enemy.CurrentState) || !animator) {
        agent->Stop();
        return;
    }
    const Engine::Transform& body = enemy.GetTransform();
    float forward = animator->GetFloat("Vertical");
    if (DistanceFromTarget(enemy) < KeepAway) forward = std::min(forward, 0.0f);
    glm::vec3 velocity = (body.Right() * animator->GetFloat("Horizontal") + body.Forward() * forward) * CirclingSpeed;
    velocity.y = 0.0f;
    agent->Move(velocity);
}

}  // namespace Brickvale
