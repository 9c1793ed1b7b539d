#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildLoading(Engine::Scene& scene) { scene.CreateObject("Loading Label"); }

}  // namespace Brickvale::Scenes
