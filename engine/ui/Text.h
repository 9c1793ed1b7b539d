#pragma once
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class FontLibrary;

// A UTF-8 label. Characters the text face lacks come from the icon font, so
// Font Awesome glyphs can sit inline (see IconText).
class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float FontSize = 36.0f;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool Wrap = true;
    float LineSpacing = 1.0f;
    struct Outline {
        glm::vec4 Color{0.0f, 0.0f, 0.0f, 1.0f};
        float Width = 2.0f;  // local units
    };
    std::optional<Outline> OutlineStyle;
    struct Shadow {
        glm::vec4 Color{0.0f, 0.0f, 0.0f, 0.5f};
        glm::vec2 Offset{2.0f, -3.0f};
    };
    std::optional<Shadow> ShadowStyle;
    // Byte offset of the caret when an input field shows one; -1 for none.
    int CaretByte = -1;

    // Lays the text out in its rectangle at the canvas's current scale.
    TextLayoutResult Layout(FontLibrary& fonts) const;
    // The size the text needs on one line (or wrapped at the rectangle's width).
    glm::vec2 PreferredSize(FontLibrary& fonts) const;

    void Paint(UIPainter& painter, const RectTransform& rect) override;

private:
    TextLayoutOptions Options(float pixelsPerUnit) const;
    const TextLayoutResult& CachedLayout(FontLibrary& fonts, const Rect2D& box, float pixelsPerUnit);
    std::string _text;

    // The last layout and what it was made from: most labels do not change between frames.
    struct Cache {
        std::string text;
        Rect2D box;
        TextLayoutOptions options;
        std::uint32_t generation = 0;
        const FontLibrary* fonts = nullptr;
        TextLayoutResult layout;
        bool valid = false;
    } _cache;
};

// The UTF-8 text of one icon of the icon font (for example 0xF51E, coins).
std::string IconText(char32_t codepoint);

}  // namespace Engine
