#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Animator;
}

namespace Brickvale {

// Attached to an animator state by name: each time the animator enters that
// state, the bool TargetBool is set to Status.
class ResetAnimatorBool : public Engine::Component {
public:
    Engine::Animator* Animator = nullptr;  // unset: the one on this object
    std::string StateName;
    std::string TargetBool;
    bool Status = false;

    void Awake() override;
    void Update() override;

private:
    std::int32_t _lastState = 0;
    float _lastTime = 0.0f;
};

}  // namespace Brickvale
