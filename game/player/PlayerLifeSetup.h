#pragma once
#include "game/player/CharacterRigs.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class PlayerManager;

// What the world scene gives the player for its life in the world: the
// interface sounds, the clips of its own steps and splashes, the teleport's
// wait panel on `canvas` (none without one) and the two box-model rigs, the
// first-person one under `head`.
CharacterRigs AddPlayerLife(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& head,
                            Engine::GameObject* canvas);

}  // namespace Brickvale
