#include "game/scenes/SceneList.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Brickvale {

std::vector<std::string> SceneNames() {
    return {"GameScene", "Loading", "World", "TutorialScene", "Menu", "WorldPc", "WorldPcTest"};
}

void RegisterScenes(Engine::SceneManager& scenes) {
    for (const std::string& name : SceneNames()) {
        scenes.Register(name, [name](Engine::Scene& scene) { scene.CreateObject(name + " Label"); });
    }
}

}  // namespace Brickvale
