#pragma once
#include <string>

namespace Brickvale {

// Data assets of the creatures' actions: the animator state an action plays.
struct EnemyAction {
    std::string ActionAnimation;
};

struct EnemyAttackAction : EnemyAction {
    bool CanCombo = false;
    const EnemyAttackAction* ComboAction = nullptr;
    int AttackScore = 3;
    float RecoveryTime = 2.0f;
    float MaximumAttackAngle = 35.0f;
    float MinimumAttackAngle = -35.0f;
    float MinimumDistanceNeededToAttack = 0.0f;
    float MaximumDistanceNeededToAttack = 3.0f;
};

}  // namespace Brickvale
