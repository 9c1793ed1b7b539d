#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"
#include "game/services/RemoteConfigControl.h"

namespace Brickvale::Scenes {

void BuildWorld(Engine::Scene& scene) {
    scene.CreateObject("World Label");
    AddGameState(scene);
    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
}

}  // namespace Brickvale::Scenes
