/*
 * Connects a creature's animator with its controller. Other code starts animations through
 * PlayTargetAnimation, clip events switch the combo flag, and the animator's move event passes the
 * root turn on to the creature's body. The listeners live from Awake to OnDestroy.
 */
#include "game/enemies/EnemyAnimatorManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyManager.h"

namespace Brickvale {

void AnimatorManager::PlayTargetAnimation(std::string_view state, bool isInteracting) {
    if (!Animator) return;
    Animator->SetBool("isInteracting", isInteracting);
    Animator->Play(state);
}

void EnemyAnimatorManager::Awake() {
    if (!Animator) Animator = GetComponent<Engine::Animator>();
    if (!_enemyManager) _enemyManager = GetComponentInParent<EnemyManager>();
    if (!Animator) return;
    _moveListener = Animator->AnimatorMove.AddListener([this] { OnAnimatorMove(); });
    _comboOn = Animator->AddEventHandler("EnableCombo", [this] { Animator->SetBool("canDoCombo", true); });
    _comboOff = Animator->AddEventHandler("DisableCombo", [this] { Animator->SetBool("canDoCombo", false); });
}

// The registered callbacks capture this, so they must be removed before the component is gone.
void EnemyAnimatorManager::OnDestroy() {
    if (!Animator) return;
    Animator->AnimatorMove.RemoveListener(_moveListener);
    Animator->RemoveEventHandler(_comboOn);
    Animator->RemoveEventHandler(_comboOff);
}

void EnemyAnimatorManager::OnAnimatorMove() {
    if (!_enemyManager || !_enemyManager->IsRotatingWithRootMotion) return;
    Engine::Transform& enemy = _enemyManager->GetTransform();
    // Multiplying on the right applies the frame's turn in the creature's own axes. The root's
    // shift in position is not used.
    enemy.SetRotation(enemy.Rotation() * Animator->DeltaRotation());
}

}  // namespace Brickvale
