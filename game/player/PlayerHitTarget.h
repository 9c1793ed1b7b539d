#pragma once
#include "engine/core/Ray.h"

namespace Brickvale {

// Something besides blocks that the pickaxe can strike (the creatures, on a
// higher floor). The swing offers it the aim first; taking the hit ends the
// swing, so a creature shields the block behind it.
class PlayerHitTarget {
public:
    virtual ~PlayerHitTarget() = default;
    // `ray` in scene space; true when something within `range` took the hit.
    virtual bool TakeHit(const Engine::Ray& ray, float range) = 0;
};

}  // namespace Brickvale
