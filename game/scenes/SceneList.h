#pragma once
#include <string>
#include <vector>

namespace Engine {
class SceneManager;
}

namespace Brickvale {

// The game's scenes by name, in the order of Loader::Scene.
std::vector<std::string> SceneNames();
void RegisterScenes(Engine::SceneManager& scenes);

}  // namespace Brickvale
