#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"
#include "game/state/Loader.h"

namespace Brickvale::Scenes {

void BuildLoading(Engine::Scene& scene) {
    scene.CreateObject("Loading Label");
    scene.CreateObject("LoaderCallback").AddComponent<LoaderCallback>();
}

}  // namespace Brickvale::Scenes
