#include "game/world/WorldTextures.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace Brickvale {

void WorldTextures::Awake() {
    auto* renderer = GetRuntime().Services().Get<Engine::Renderer>();
    if (!renderer || Atlas.LayerCount() == 0) return;
    renderer->SetBlockTextures(Atlas.LayerCount(), Atlas.Pixels());
    _uploaded = true;
}

}  // namespace Brickvale
