#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace Engine {
class Animator;
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class AnimatorHandler;
class PlayerManager;

// The swing of the pickaxe: the hit lands halfway, the next swing may start
// when the clip ends, so the clip's length is the cool-down.
inline constexpr float kSwingLength = 0.4f;
inline constexpr float kSwingHitTime = 0.2f;

// The states every character rig has: "Idle", "Walk", "Swim", "Jump" and
// "Hit", moved between by "Speed", "IsSwim", "Jump" and "Hit".
std::shared_ptr<const Engine::AnimatorController> FirstPersonController();
std::shared_ptr<const Engine::AnimatorController> ThirdPersonController();

struct CharacterRigs {
    Engine::GameObject* FirstPerson = nullptr;  // arm, pickaxe and block in hand
    Engine::GameObject* ThirdPerson = nullptr;  // the blocky character
    Engine::GameObject* BlockInHand = nullptr;
    Engine::Animator* FirstPersonAnimator = nullptr;
    Engine::Animator* ThirdPersonAnimator = nullptr;
    AnimatorHandler* Handler = nullptr;
};

// Builds both visual rigs of the player from boxes: the first-person one
// under `head` (it tilts with the pitch), the third-person one on the body
// (hidden), each with its animator and clip events, and the player's
// animator handler that drives them. The boxes sample `textureLayer` of the
// block textures (best a plain white one).
CharacterRigs AddCharacterRigs(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& head,
                               std::uint16_t textureLayer = 0);

}  // namespace Brickvale
