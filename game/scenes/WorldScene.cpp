#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildWorld(Engine::Scene& scene) { scene.CreateObject("World Label"); }

}  // namespace Brickvale::Scenes
