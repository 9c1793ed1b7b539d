#include "game/scenes/WorldPcTestWorld.h"

#include "game/scenes/StreamedWorld.h"

namespace Brickvale::Scenes {

void BuildWorldPcTestWorld(Engine::Scene& scene) {
    // A test scene: it starts from the generated landscape every time.
    BuildStreamedWorld(scene, {.AnchorAboveOrigin = true, .LoadSavedGame = false});
}

}  // namespace Brickvale::Scenes
