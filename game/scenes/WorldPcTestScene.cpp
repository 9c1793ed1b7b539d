#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildWorldPcTest(Engine::Scene& scene) { scene.CreateObject("WorldPcTest Label"); }

}  // namespace Brickvale::Scenes
