#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "game/enemies/EnemyAttackAction.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

// How a kind of creature looks and fights: box parts named like the
// character rig's ("Body", "Head", "LeftArm", "RightArm", "LeftLeg",
// "RightLeg"), its size and its attacks.
struct CreatureKind {
    std::string Name;
    float Height = 1.8f;
    float Radius = 0.4f;
    float Speed = 2.5f;
    int HealthLevel = 10;
    std::vector<EnemyAttackAction> Attacks;  // the last one is the combo of the first
};

// The kinds the spawn table may name; null for an unknown name.
const CreatureKind* FindCreatureKind(const std::string& name);
const std::vector<CreatureKind>& CreatureKinds();

// The animator states every creature has: "Idle" and "Walk" (by "Vertical"
// and "Horizontal"), "Attack_01", "Attack_02", "Damage_01" and "Dead_01".
std::shared_ptr<const Engine::AnimatorController> CreatureController();

// Builds the box model of a kind under `model`.
void BuildCreatureModel(Engine::Scene& scene, Engine::GameObject& model, const CreatureKind& kind, std::uint16_t textureLayer);

}  // namespace Brickvale
