#pragma once

namespace Engine {
class Scene;
}

namespace Brickvale::Scenes {

// One builder per scene, each in its own file: it creates the scene's objects
// and wires the references a designer would set by hand.
void BuildGameScene(Engine::Scene& scene);
void BuildLoading(Engine::Scene& scene);
void BuildWorld(Engine::Scene& scene);
void BuildTutorialScene(Engine::Scene& scene);
void BuildMenu(Engine::Scene& scene);
void BuildWorldPc(Engine::Scene& scene);
void BuildWorldPcTest(Engine::Scene& scene);

}  // namespace Brickvale::Scenes
