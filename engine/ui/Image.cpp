/*
 * Draws a rectangle in one of four styles by choosing the matching painter call. Without a sprite
 * it uses the white texture with full coordinates, so the colour alone shows. Partial horizontal
 * and vertical fills crop the rectangle and its texture coordinates by the same share, which
 * reveals the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UIPainter.h"

namespace Engine {

void Image::Paint(UIPainter& painter, const RectTransform& rect) {
    const Rect2D local = rect.LocalRect();
    const glm::vec4 color = DrawColor();
    const TextureId texture = _sprite ? _sprite->Texture : kWhiteTexture;
    const glm::vec4 uv = _sprite ? _sprite->Uv : glm::vec4(0, 0, 1, 1);
    switch (Type) {
    case ImageType::Simple:
        painter.Quad(local, color, texture, uv);
        break;
    case ImageType::Rounded:
        painter.RoundedRect(local, CornerRadius, color);
        break;
    case ImageType::Sliced:
        if (_sprite) {
            painter.NineSlice(local, _sprite->Border, color, texture, uv, _sprite->PixelSize);
        } else {
            painter.Quad(local, color);
        }
        break;
    case ImageType::Filled: {
        const float amount = std::clamp(FillAmount, 0.0f, 1.0f);
        if (Fill == FillMethod::Radial360) {
            // The radius acts only as a switch for a round shape here; its size is not passed on.
            painter.RadialFill(local, amount, color, texture, uv, CornerRadius > 0.0f);
            break;
        }
        Rect2D part = local;
        glm::vec4 partUv = uv;
        if (Fill == FillMethod::Horizontal) {
            part.Size.x *= amount;
            if (FillFromEnd) part.Min.x = local.Max().x - part.Size.x;
            const float u0 = FillFromEnd ? uv.z - (uv.z - uv.x) * amount : uv.x;
            const float u1 = FillFromEnd ? uv.z : uv.x + (uv.z - uv.x) * amount;
            partUv = {u0, uv.y, u1, uv.w};
        } else {
            // Local y grows upward while v grows downward. At 0.25 from the bottom, full
            // coordinates give v from 0.75 to 1; from the top, 0 to 0.25.
            part.Size.y *= amount;
            if (FillFromEnd) part.Min.y = local.Max().y - part.Size.y;
            const float vBottom = FillFromEnd ? uv.y + (uv.w - uv.y) * amount : uv.w;
            const float vTop = FillFromEnd ? uv.y : uv.w - (uv.w - uv.y) * amount;
            partUv = {uv.x, vTop, uv.z, vBottom};
        }
        if (amount > 0.0f) painter.Quad(part, color, texture, partUv);
        break;
    }
    }
}

}  // namespace Engine
