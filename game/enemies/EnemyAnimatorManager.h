#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class Animator;
}

namespace Brickvale {

class EnemyManager;

class AnimatorManager : public Engine::Component {
public:
    Engine::Animator* Animator = nullptr;  // unset: the one on this object

    // Plays a state at once and says whether it holds the creature still.
    void PlayTargetAnimation(std::string_view state, bool isInteracting);
};

// The creature's animator: its root motion keeps only the turn, and only
// while the creature turns with it; the attack clips open the combo window.
class EnemyAnimatorManager : public AnimatorManager {
public:
    EnemyManager* _enemyManager = nullptr;  // unset: found in the parents

    void Awake() override;
    void OnDestroy() override;
    void OnAnimatorMove();

private:
    Engine::ListenerId _moveListener = 0;
    Engine::ListenerId _comboOn = 0, _comboOff = 0;
};

}  // namespace Brickvale
