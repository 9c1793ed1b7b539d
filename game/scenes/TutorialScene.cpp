#include "engine/core/Scene.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"

namespace Brickvale::Scenes {

void BuildTutorialScene(Engine::Scene& scene) {
    scene.CreateObject("TutorialScene Label");
    // The tutorial spends stock and pays its gold into the record the world
    // saved; the world's start-up work (rating, guide, constructions) waits for the world.
    GameStateOptions options;
    options.DontInit = true;
    AddGameState(scene, options);
}

}  // namespace Brickvale::Scenes
