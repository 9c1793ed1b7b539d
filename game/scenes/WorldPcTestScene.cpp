/*
 * Fills the scene with a label object and an overview camera, and nothing else.
 */
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/scenes/SceneBuilders.h"

namespace Brickvale::Scenes {

void BuildWorldPcTest(Engine::Scene& scene) {
    scene.CreateObject("WorldPcTest Label");
    Engine::CreateOverviewCamera(scene);
}

}  // namespace Brickvale::Scenes
