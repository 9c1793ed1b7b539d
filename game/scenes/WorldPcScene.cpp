/*
 * Fills the scene with one label object and nothing else.
 */
#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildWorldPc(Engine::Scene& scene) { scene.CreateObject("WorldPc Label"); }

}  // namespace Brickvale::Scenes
