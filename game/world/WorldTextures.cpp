#include "game/world/WorldTextures.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace Brickvale {

void WorldTextures::Awake() {
    auto* renderer = GetRuntime().Services().Get<Engine::Renderer>();
    if (!renderer || Atlas.LayerCount() == 0) return;
    // The renderer's own atlas becomes the world's: what other parts add to it
    // (box models) lands after the world's layers instead of replacing them.
    renderer->BlockAtlas() = Atlas;
    renderer->SetBlockTextures(Atlas.LayerCount(), Atlas.Pixels());
    _uploaded = true;
}

}  // namespace Brickvale
