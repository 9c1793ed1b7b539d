#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildTutorialScene(Engine::Scene& scene) { scene.CreateObject("TutorialScene Label"); }

}  // namespace Brickvale::Scenes
