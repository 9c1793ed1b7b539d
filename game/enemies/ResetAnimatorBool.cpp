/*
 * Polls the animator once a frame and sets the bool only on the frame where it sees the named
 * state entered.
 */
#include "game/enemies/ResetAnimatorBool.h"

#include "engine/anim/Animator.h"

namespace Brickvale {

void ResetAnimatorBool::Awake() {
    if (!Animator) Animator = GetComponent<Engine::Animator>();
}

void ResetAnimatorBool::Update() {
    if (!Animator) return;
    const std::int32_t state = Animator->GetCurrentStateShortNameHash();
    const float time = Animator->NormalizedTime();
    // Entered: a new state, or the same one started over.
    const bool entered = state != _lastState || time < _lastTime;
    // Stored for other states too, so the next comparison is with the frame just before.
    _lastState = state;
    _lastTime = time;
    if (entered && state == Engine::AnimatorHash(StateName)) Animator->SetBool(TargetBool, Status);
}

}  // namespace Brickvale
