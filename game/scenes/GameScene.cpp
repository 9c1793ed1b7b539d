/*
 * Fills the game scene with one bare, named object.
 */
#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildGameScene(Engine::Scene& scene) { scene.CreateObject("GameScene Label"); }

}  // namespace Brickvale::Scenes
