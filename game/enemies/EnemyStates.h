#pragma once
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "game/enemies/State.h"

namespace Brickvale {

struct EnemyAttackAction;
class AttackState;
class CombatStanceState;
class PursueTargetState;
class RotateTowardsTargetState;

// Waits until a character comes into view within the controller's detection radius.
class IdleState : public State {
public:
    Brickvale::PursueTargetState* PursueTargetState = nullptr;
    Engine::LayerMask DetectionLayer = 0;
    State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
};

// Sleeps until a character in view comes very close.
class AmbushState : public State {
public:
    bool IsSleeping = true;
    float DetectionRadius = 2.0f;
    std::string SleepAnimation;
    std::string WakeAnimation;
    Engine::LayerMask DetectionLayer = 0;
    Brickvale::PursueTargetState* PursueTargetState = nullptr;
    State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
};

// Follows the navigation agent's path to the target.
class PursueTargetState : public State {
public:
    Brickvale::CombatStanceState* CombatStanceState = nullptr;
    Brickvale::RotateTowardsTargetState* RotateTowardsTargetState = nullptr;
    State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
};

// Circles the target, facing it, and picks an attack.
class CombatStanceState : public State {
public:
    Brickvale::AttackState* AttackState = nullptr;
    std::vector<const EnemyAttackAction*> EnemyAttacks;
    Brickvale::PursueTargetState* PursueTargetState = nullptr;
    bool _randomDestinationSet = false;
    float _verticalMovementValue = 0.0f;
    float _horizontalMovementValue = 0.0f;
    State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;

private:
    void GetNewAttack(EnemyManager& enemyManager);
};

// Performs the chosen attack, and its combo when the roll allows one.
class AttackState : public State {
public:
    Brickvale::RotateTowardsTargetState* RotateTowardsTargetState = nullptr;
    Brickvale::CombatStanceState* CombatStanceState = nullptr;
    Brickvale::PursueTargetState* PursueTargetState = nullptr;
    const EnemyAttackAction* CurrentAttack = nullptr;
    bool _willDoComboOnNextAttack = false;
    bool HasPerformedAttack = false;
    State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;

private:
    void RollForComboChance(EnemyManager& enemyManager);
};

// Turns a creature round when its target is well off to the side or behind.
class RotateTowardsTargetState : public State {
public:
    Brickvale::CombatStanceState* CombatStanceState = nullptr;
    float _rotationSmoothTime = 0.2f;
    float _tmpRotationVelocity = 0.0f;
    State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
};

}  // namespace Brickvale
