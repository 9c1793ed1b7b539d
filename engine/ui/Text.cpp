/*
 * Turns a label's string and style into textured quads. Paint takes its layout from CachedLayout,
 * which calls LayoutText again only when an input has changed, then draws that one set of glyphs
 * for the shadow, the outline and the fill before adding the caret. Layout and PreferredSize go
 * round the cache and compute a fresh result on every call.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIPainter.h"

namespace Engine {

std::string IconText(char32_t codepoint) { return EncodeUtf8(codepoint); }

TextLayoutOptions Text::Options(float pixelsPerUnit) const {
    TextLayoutOptions options;
    options.FontSize = FontSize;
    options.PixelsPerUnit = pixelsPerUnit;
    options.Alignment = Alignment;
    options.Wrap = Wrap;
    options.LineSpacing = LineSpacing;
    return options;
}

TextLayoutResult Text::Layout(FontLibrary& fonts) const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    float ppu = canvas ? canvas->ScaleFactor() : 1.0f;
    // The length of the transformed x axis is the label's own scale, so a canvas scale of 2 and a
    // label scale of 1.5 lay out at 3 pixels per unit.
    if (rect) ppu *= glm::length(glm::vec2(rect->LocalToCanvas()[0]));
    const Rect2D box = rect ? rect->LocalRect() : Rect2D{};
    // LayoutText divides by the pixels per unit, so a label scaled to zero must not pass 0.
    return LayoutText(fonts, DecodeUtf8(_text), box, Options(std::max(ppu, 1e-3f)));
}

glm::vec2 Text::PreferredSize(FontLibrary& fonts) const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    const float ppu = canvas ? canvas->ScaleFactor() : 1.0f;
    Rect2D box = rect ? rect->LocalRect() : Rect2D{};
    TextLayoutOptions options = Options(std::max(ppu, 1e-3f));
    // At zero width wrapping would put each character on its own line, so such a box is measured
    // unwrapped.
    if (box.Size.x <= 0.0f) options.Wrap = false;
    return LayoutText(fonts, DecodeUtf8(_text), box, options).Size;
}

const TextLayoutResult& Text::CachedLayout(FontLibrary& fonts, const Rect2D& box, float pixelsPerUnit) {
    const TextLayoutOptions options = Options(pixelsPerUnit);
    // Compares everything LayoutText depends on; a new layout option has to be added here too, or
    // a change to it would keep the old layout.
    const bool same = _cache.valid && _cache.fonts == &fonts && _cache.generation == fonts.Generation() &&
                      _cache.text == _text && _cache.box.Min == box.Min && _cache.box.Size == box.Size &&
                      _cache.options.FontSize == options.FontSize &&
                      _cache.options.PixelsPerUnit == options.PixelsPerUnit &&
                      _cache.options.Alignment == options.Alignment && _cache.options.Wrap == options.Wrap &&
                      _cache.options.LineSpacing == options.LineSpacing;
    if (!same) {
        _cache.layout = LayoutText(fonts, DecodeUtf8(_text), box, options);
        _cache.text = _text;
        _cache.box = box;
        _cache.options = options;
        _cache.fonts = &fonts;
        // Laying out may have emptied a full atlas: remember the generation after it.
        _cache.generation = fonts.Generation();
        _cache.valid = true;
    }
    return _cache.layout;
}

void Text::Paint(UIPainter& painter, const RectTransform& rect) {
    // An empty text still goes on when it has a caret, so an empty input field shows one.
    if (!painter.Fonts || (_text.empty() && CaretByte < 0)) return;
    const TextLayoutResult& layout =
        CachedLayout(*painter.Fonts, rect.LocalRect(), std::max(painter.PixelsPerUnit(), 1e-3f));
    const TextureId atlas = painter.FontTexture;
    auto drawAt = [&](glm::vec2 offset, glm::vec4 color) {
        for (const PositionedGlyph& g : layout.Glyphs) {
            Rect2D r = g.Local;
            r.Min += offset;
            painter.Quad(r, color, atlas, g.Uv, true);
        }
    };
    const glm::vec4 color = DrawColor();
    // Multiplying by the label's alpha makes the shadow fade along with it: 0.5 at half opacity
    // draws at 0.25.
    if (ShadowStyle) drawAt(ShadowStyle->Offset, ShadowStyle->Color * glm::vec4(1, 1, 1, color.a));
    if (OutlineStyle) {
        const float w = OutlineStyle->Width;
        const glm::vec4 oc = OutlineStyle->Color * glm::vec4(1, 1, 1, color.a);
        // Eight copies, 45 degrees apart on a circle of radius Width, merge into an outline once
        // the fill covers their middle.
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            drawAt({std::cos(a) * w, std::sin(a) * w}, oc);
        }
    }
    drawAt({0.0f, 0.0f}, color);
    if (CaretByte >= 0) {
        // Byte offset to character index.
        const std::size_t chars = DecodeUtf8(std::string_view(_text).substr(
                                                 0, std::min<std::size_t>(static_cast<std::size_t>(CaretByte), _text.size())))
                                      .size();
        // CaretPositions has one entry more than there are characters, so it is never empty and
        // size() - 1 cannot wrap round. With CaretByte 2 in "éa", the two bytes of "é" decode to
        // one character, giving position 1.
        const glm::vec2 p = layout.CaretPositions[std::min(chars, layout.CaretPositions.size() - 1)];
        const float h = FontSize * 1.1f;
        // At least two window pixels wide: at size 36 and 0.5 pixels per unit that is 4 units, as
        // 6% of the size is only 2.16.
        const float w = std::max(2.0f / std::max(painter.PixelsPerUnit(), 1e-3f), FontSize * 0.06f);
        painter.Quad({{p.x, p.y - h * 0.5f}, {w, h}}, color);
    }
}

}  // namespace Engine
