#pragma once
#include "engine/core/Component.h"

namespace Brickvale {

class EnemyAnimatorManager;
class EnemyManager;
class EnemyStats;

// One behaviour of a creature: each frame's tick acts and names the state
// of the next frame (itself to stay).
class State : public Engine::Component {
public:
    virtual State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) = 0;
};

}  // namespace Brickvale
