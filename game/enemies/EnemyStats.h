#pragma once
#include "game/enemies/CharacterStats.h"

namespace Brickvale {

class EnemyAnimatorManager;
class UIEnemyHealthBar;

// A creature's health: the one way to hurt it is TakeDamage.
class EnemyStats : public CharacterStats {
public:
    EnemyAnimatorManager* _animator = nullptr;  // unset: found in the children
    UIEnemyHealthBar* EnemyHealthBar = nullptr;  // unset: found in the children

    void Awake() override;
    void Start() override;
    int SetMaxHealthFromHealthLevel();
    void TakeDamage(int damage);
};

}  // namespace Brickvale
