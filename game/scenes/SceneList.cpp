/*
 * Lists the game's scenes by name and binds each name to its builder function. The two lists are
 * kept by hand, so a new scene goes into both with exactly the same spelling, and its builder into
 * the header.
 */
#include "game/scenes/SceneList.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale {

std::vector<std::string> SceneNames() {
    return {"GameScene", "Loading", "World", "TutorialScene", "Menu", "WorldPc", "WorldPcTest"};
}

void RegisterScenes(Engine::SceneManager& scenes) {
    scenes.Register("GameScene", Scenes::BuildGameScene);
    scenes.Register("Loading", Scenes::BuildLoading);
    scenes.Register("World", Scenes::BuildWorld);
    scenes.Register("TutorialScene", Scenes::BuildTutorialScene);
    scenes.Register("Menu", Scenes::BuildMenu);
    scenes.Register("WorldPc", Scenes::BuildWorldPc);
    scenes.Register("WorldPcTest", Scenes::BuildWorldPcTest);
}

}  // namespace Brickvale
