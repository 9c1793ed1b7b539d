/*
 * Position of a creature's target and the distance to it, as the states measure them.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/enemies/CharacterStats.h"
#include "game/enemies/EnemyManager.h"

namespace Brickvale {

// Without a target the creature's own position stands in, which makes DistanceFromTarget 0.
inline glm::vec3 TargetPosition(const EnemyManager& enemy) {
    return enemy.CurrentTarget ? enemy.CurrentTarget->GetTransform().Position() : enemy.GetTransform().Position();
}

inline float DistanceFromTarget(const EnemyManager& enemy) {
    return glm::length(TargetPosition(enemy) - enemy.GetTransform().Position());
}

}  // namespace Brickvale
