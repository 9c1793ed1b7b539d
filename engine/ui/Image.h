#pragma once
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

enum class ImageType { Simple, Rounded, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A solid, rounded, nine-sliced or filled picture, from a sprite or plain colour.
class Image : public Graphic {
public:
    ImageType Type = ImageType::Simple;
    float CornerRadius = 0.0f;  // Rounded, in local units; a radial fill with a radius is round
    FillMethod Fill = FillMethod::Horizontal;
    float FillAmount = 1.0f;
    bool FillFromEnd = false;  // fill from the right (or top) instead

    void SetSprite(const Sprite* sprite) { _sprite = sprite ? std::optional<Sprite>(*sprite) : std::nullopt; }
    const std::optional<Sprite>& GetSprite() const { return _sprite; }

    void Paint(UIPainter& painter, const RectTransform& rect) override;

private:
    std::optional<Sprite> _sprite;
};

}  // namespace Engine
