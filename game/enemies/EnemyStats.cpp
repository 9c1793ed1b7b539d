/*
 * Keeps a creature's health, derived from its level at Start, and passes each change on to the
 * health bar and the animator.
 */
#include "game/enemies/EnemyStats.h"

#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/UIEnemyHealthBar.h"

namespace Brickvale {

void EnemyStats::Awake() {
    if (!_animator) _animator = GetComponentInChildren<EnemyAnimatorManager>(true);
    if (!EnemyHealthBar) EnemyHealthBar = GetComponentInChildren<UIEnemyHealthBar>(true);
}

void EnemyStats::Start() {
    MaxHealth = SetMaxHealthFromHealthLevel();
    CurrentHealth = MaxHealth;
    if (EnemyHealthBar) EnemyHealthBar->SetMaxHealth(MaxHealth);
}

int EnemyStats::SetMaxHealthFromHealthLevel() {
    // Ten points per level, so level 5 gives 50.
    MaxHealth = HealthLevel * 10;
    return MaxHealth;
}

void EnemyStats::TakeDamage(int damage) {
    if (IsDead) return;
    CurrentHealth -= damage;
    if (EnemyHealthBar) EnemyHealthBar->SetHealth(CurrentHealth);
    if (_animator) _animator->PlayTargetAnimation("Damage_01", true);
    if (CurrentHealth <= 0) {
        CurrentHealth = 0;
        // Played after the damage animation so that it replaces it on a fatal hit. IsDead then
        // makes later hits return at once, so the death plays only once.
        if (_animator) _animator->PlayTargetAnimation("Dead_01", true);
        IsDead = true;
    }
}

}  // namespace Brickvale
