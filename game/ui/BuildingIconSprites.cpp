/*
 * Turns building icon files into textures on first request, keeps the outcome by building id, and
 * destroys the textures it made when the component goes.
 */
#include "game/ui/BuildingIconSprites.h"

#include "engine/core/Runtime.h"
#include "engine/render/PngTexture.h"
#include "game/state/BuildingIcons.h"

namespace Brickvale {
namespace {
Engine::Renderer* DrawingRenderer() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    Engine::Renderer* renderer = runtime ? runtime->Services().Get<Engine::Renderer>() : nullptr;
    return renderer && !renderer->IsNull() ? renderer : nullptr;
}
}  // namespace

const Engine::Sprite* BuildingIconSprites::Find(const BuildingData& building) {
    auto found = _sprites.find(building.Id);
    if (found == _sprites.end()) {
        std::optional<Engine::Sprite> sprite;
        Engine::Renderer* renderer = DrawingRenderer();
        const auto file = renderer ? BuildingIconFile(building) : std::nullopt;
        if (file) {
            if (const auto texture = Engine::LoadPngTexture(*renderer, *file)) {
                Engine::Sprite icon;
                icon.Texture = texture->Texture;
                icon.PixelSize = glm::vec2(texture->Size);
                icon.Name = building.Icon;
                sprite = icon;
            }
        }
        // A failure is stored too, as an empty optional, so a missing file or renderer isn't tried
        // again on later calls for that id.
        found = _sprites.emplace(building.Id, sprite).first;
    }
    // Map elements don't move when the table grows, so the pointer stays good until OnDestroy
    // clears the map; callers must not keep it longer.
    return found->second ? &*found->second : nullptr;
}

void BuildingIconSprites::OnDestroy() {
    if (Engine::Renderer* renderer = DrawingRenderer())
        for (auto& [id, sprite] : _sprites)
            if (sprite) renderer->DestroyTexture(sprite->Texture);
    _sprites.clear();
}

}  // namespace Brickvale
