#pragma once
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace Engine {

class FontLibrary;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextLayoutOptions {
    float FontSize = 32.0f;       // local units
    float PixelsPerUnit = 1.0f;   // window pixels per local unit: glyphs are rendered at that size
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool Wrap = true;
    float LineSpacing = 1.0f;
};

struct PositionedGlyph {
    Rect2D Local;     // in the box's local space
    glm::vec4 Uv;     // u0, v0 (top), u1, v1 (bottom) in the font atlas
};

struct TextLayoutResult {
    std::vector<PositionedGlyph> Glyphs;
    std::vector<float> LineWidths;
    glm::vec2 Size{0.0f};  // extent of the laid-out text
    // The pen position before each character and after the last, for carets.
    std::vector<glm::vec2> CaretPositions;
    float LineHeight = 0.0f;
};

// Breaks UTF-32 text into lines inside `box` (between words in Latin text and
// between any two characters of Chinese text) and places every glyph.
TextLayoutResult LayoutText(FontLibrary& fonts, std::u32string_view text, const Rect2D& box,
                            const TextLayoutOptions& options);

}  // namespace Engine
