#pragma once
#include <optional>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace Brickvale {

struct BuildingData;

// The building icons drawn from the models, read once each as they are first
// asked for and released with the scene. None without a drawing renderer or
// without the icon file: the screens show their stand-in glyph then.
class BuildingIconSprites : public Engine::Component {
public:
    [[nodiscard]] const Engine::Sprite* Find(const BuildingData& building);

    void OnDestroy() override;

private:
    std::unordered_map<int, std::optional<Engine::Sprite>> _sprites;
};

}  // namespace Brickvale
