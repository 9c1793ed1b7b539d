#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "game/player/RigTextures.h"

namespace Engine {
class Animator;
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class AnimatorHandler;
class HandPlacement;
class HeldBlock;
class PlayerManager;

// The swing of the pickaxe: the hit lands halfway, the next swing may start
// when the clip ends, so the clip's length is the cool-down.
inline constexpr float kSwingLength = 0.4f;
inline constexpr float kSwingHitTime = 0.2f;
// The short push of the hand that places a block.
inline constexpr float kPlaceLength = 0.25f;

// The states every character rig has: "Idle", "Walk", "Swim", "Jump", "Hit"
// and "Place", moved between by "Speed", "IsSwim", "Jump", "Hit" and
// "Place". Neither a jump nor a placement cuts a swing short: its reset
// event must come.
std::shared_ptr<const Engine::AnimatorController> FirstPersonController();
std::shared_ptr<const Engine::AnimatorController> ThirdPersonController();

struct CharacterRigs {
    Engine::GameObject* FirstPerson = nullptr;  // arm, pickaxe and block in hand
    Engine::GameObject* ThirdPerson = nullptr;  // the blocky character
    Engine::GameObject* BlockInHand = nullptr;
    HeldBlock* FirstPersonBlock = nullptr;
    HeldBlock* ThirdPersonBlock = nullptr;
    HandPlacement* Hands = nullptr;  // where on screen the first-person rig shows
    Engine::Animator* FirstPersonAnimator = nullptr;
    Engine::Animator* ThirdPersonAnimator = nullptr;
    AnimatorHandler* Handler = nullptr;
};

// Builds both visual rigs of the player from boxes: the first-person one
// under `head`, drawn over the world in an inset view of its own at the
// lower right of the screen (its HandPlacement says where), the
// third-person one on the body (hidden), each with its animator and clip
// events, and the player's animator handler that drives them. Both hold the
// pickaxe or the selected block. The boxes sample the given textures.
CharacterRigs AddCharacterRigs(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& head,
                               const RigTextures& textures = {});

}  // namespace Brickvale
