#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/player/TestGroundPlayer.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/WorldPcTestWorld.h"

namespace Brickvale::Scenes {

void BuildWorldPcTest(Engine::Scene& scene) {
    scene.CreateObject("WorldPcTest Label");
    BuildWorldPcTestWorld(scene);
    AddTestGroundPlayer(scene);
    Engine::CreateOverviewCamera(scene);
}

}  // namespace Brickvale::Scenes
