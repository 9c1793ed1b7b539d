#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildMenu(Engine::Scene& scene) { scene.CreateObject("Menu Label"); }

}  // namespace Brickvale::Scenes
