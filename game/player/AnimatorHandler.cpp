/*
 * Parameters flow out to the animator of the current camera mode, while clip events flow back:
 * AnimationEvent hears them on its rig and calls the handler, which calls DoHit on the player
 * manager or sets its _canHit. A missing animator drops the parameter; a missing handler or player
 * manager drops the event.
 */
#include "game/player/AnimatorHandler.h"

#include "engine/anim/Animator.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {

void AnimatorHandler::Awake() {
    if (!_playerManager) _playerManager = GetComponentInParent<PlayerManager>();
}

Engine::Animator* AnimatorHandler::For(ModeCamera mode) const {
    return mode == ModeCamera::ThirdPerson ? _animatorThirdPerson : _animatorFirstPerson;
}

Engine::Animator* AnimatorHandler::Current() const {
    // Without a player manager the first-person animator is driven.
    return For(_playerManager ? _playerManager->ModeCamera : ModeCamera::FirstPerson);
}

void AnimatorHandler::SetFloat(std::string_view name, float value) {
    if (Engine::Animator* animator = Current()) animator->SetFloat(name, value);
}

void AnimatorHandler::SetBool(std::string_view name, bool value) {
    if (Engine::Animator* animator = Current()) animator->SetBool(name, value);
}

void AnimatorHandler::SetTrigger(std::string_view name) {
    if (Engine::Animator* animator = Current()) animator->SetTrigger(name);
}

void AnimatorHandler::Hit() { SetTrigger("Hit"); }

void AnimatorHandler::Place() {
    Engine::Animator* animator = Current();
    // A block placed during a swing gets no push of its own after it.
    if (!animator || animator->CurrentStateName() == "Hit") return;
    animator->SetTrigger("Place");
}

// Stores the state of one rig's layer 0 for PlayTargetAnimation to start on the other, so it must
// run first. With no animator for the mode, the earlier hash stays.
void AnimatorHandler::SetHashName(ModeCamera mode) {
    if (Engine::Animator* animator = For(mode)) _hash = animator->GetCurrentStateShortNameHash(0);
}

void AnimatorHandler::PlayTargetAnimation(ModeCamera mode) {
    if (Engine::Animator* animator = For(mode)) animator->Play(_hash, 0);
}

void AnimatorHandler::EndHitVoxel() {
    if (_playerManager) _playerManager->DoHit(255);
}

void AnimatorHandler::ResetHit() {
    if (_playerManager) _playerManager->_canHit = true;
}

void AnimationEvent::Awake() {
    if (!_animatorHandler) _animatorHandler = GetComponentInParent<AnimatorHandler>();
    if (auto* animator = GetComponent<Engine::Animator>()) {
        // The ids are kept because OnDestroy needs them to remove these handlers.
        _hitHandler = animator->AddEventHandler("Hit", [this] { Hit(); });
        _resetHandler = animator->AddEventHandler("ResetHit", [this] { ResetHit(); });
    }
}

// Both handlers capture this, so an animator that outlives the component would otherwise call into
// a destroyed object.
void AnimationEvent::OnDestroy() {
    if (auto* animator = GetComponent<Engine::Animator>()) {
        animator->RemoveEventHandler(_hitHandler);
        animator->RemoveEventHandler(_resetHandler);
    }
}

void AnimationEvent::Hit() {
    if (_animatorHandler) _animatorHandler->EndHitVoxel();
}

void AnimationEvent::ResetHit() {
    if (_animatorHandler) _animatorHandler->ResetHit();
}

}  // namespace Brickvale
