#pragma once
#include <random>

#include <glm/glm.hpp>

#include "game/enemies/CharacterManager.h"

namespace Engine {
class Rigidbody;
}

namespace Brickvale {

class CharacterStats;
class EnemyAnimatorManager;
class EnemyLocomotion;
class EnemyStats;
class NavMeshAgent;
class State;

// A creature's controller: every frame it counts down the recovery time,
// ticks the current behaviour state and reads the animator's flags.
class EnemyManager : public CharacterManager {
public:
    EnemyLocomotion* _enemyLocomotion = nullptr;            // unset: found on the object or its children
    EnemyAnimatorManager* _enemyAnimatorManager = nullptr;  // unset: found in the children
    EnemyStats* _enemyStats = nullptr;                      // unset: found on the object or its children

    State* CurrentState = nullptr;
    CharacterStats* CurrentTarget = nullptr;
    Brickvale::NavMeshAgent* NavMeshAgent = nullptr;     // unset: found in the children
    Engine::Rigidbody* EnemyRigidbody = nullptr;  // unset: the object's
    bool IsPreformingAction = false;
    bool IsInteracting = false;
    float RotationSpeed = 15.0f;
    float MaximumAggroRadius = 1.5f;
    bool CanDoCombo = false;
    float DetectionRadius = 20.0f;
    float MaximumDetectionAngle = 50.0f;
    float MinimumDetectionAngle = -50.0f;
    float CurrentRecoveryTime = 0.0f;
    bool AllowAIToPerformCombos = false;
    float ComboLikelyHood = 0.0f;
    glm::vec3 MoveDirection{0.0f};
    // The draws of the states (circling side, attack choice, combo roll); seeded by the scene.
    std::mt19937 Random{1u};

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void SwitchToNextState(State* state) { CurrentState = state; }

private:
    void HandleRecoveryTimer();
    void HandleCurrentAction();
};

}  // namespace Brickvale
