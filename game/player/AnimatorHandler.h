#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "game/input/ModeCamera.h"

namespace Engine {
class Animator;
}

namespace Brickvale {

class PlayerManager;

// Sends animation parameters to the visual rig of the player's camera mode.
class AnimatorHandler : public Engine::Component {
public:
    PlayerManager* _playerManager = nullptr;  // unset: found in the parents
    Engine::Animator* _animatorFirstPerson = nullptr;
    Engine::Animator* _animatorThirdPerson = nullptr;
    std::int32_t _hash = 0;

    void Awake() override;

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void Hit();
    // The short push of the hand that goes with a placed block.
    void Place();
    void SetHashName(ModeCamera mode);
    void PlayTargetAnimation(ModeCamera mode);
    // The swing's events: the hit itself and the end of its cool-down.
    void EndHitVoxel();
    void ResetHit();

private:
    [[nodiscard]] Engine::Animator* Current() const;
    [[nodiscard]] Engine::Animator* For(ModeCamera mode) const;
};

// On each visual rig: the rig's clip events "Hit" and "ResetHit" reach the
// player through its animator handler.
class AnimationEvent : public Engine::Component {
public:
    AnimatorHandler* _animatorHandler = nullptr;  // unset: found in the parents

    void Awake() override;
    void OnDestroy() override;
    void Hit();
    void ResetHit();

private:
    std::uint64_t _hitHandler = 0, _resetHandler = 0;
};

}  // namespace Brickvale
