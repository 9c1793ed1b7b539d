#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/scenes/SceneBuilders.h"
#include "game/state/Loader.h"

namespace Brickvale::Scenes {

void BuildMenu(Engine::Scene& scene) {
    scene.CreateObject("Menu Label");
    auto& play = scene.CreateObject("PlayGameButton").AddComponent<Engine::Button>();
    play.OnClick.AddListener([] { Loader::Load(Loader::Scene::World); });
}

}  // namespace Brickvale::Scenes
