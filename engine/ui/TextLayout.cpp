/*
 * Measures, breaks and places a run of characters in a box whose y axis points up. Advances are
 * computed once in local units and shared by line breaking, alignment and caret placement, which
 * keeps the three in agreement. Lines are filled greedily from the first character on, and only
 * when all are known can the block be aligned vertically and its glyphs placed.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/FontLibrary.h"

namespace Engine {
namespace {
// A line may break on either side of these characters without a space, unlike inside a Latin word.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}
// Closing punctuation that must not start a line.
bool NoLineStart(char32_t c) {
    return c == U'，' || c == U'。' || c == U'！' || c == U'？' || c == U'、' || c == U'：' || c == U'；' ||
           c == U'）' || c == U'”' || c == U',' || c == U'.' || c == U'!' || c == U'?' || c == U')';
}

struct Line {
    std::size_t begin = 0, end = 0;  // [begin, end) character range
    float width = 0.0f;
};
}  // namespace

TextLayoutResult LayoutText(FontLibrary& fonts, std::u32string_view text, const Rect2D& box,
                            const TextLayoutOptions& options) {
    TextLayoutResult result;
    // Glyphs come in whole pixel sizes, so size 10 at 1.33 pixels per unit uses 13. Dividing 10 by
    // 13 below scales the metrics back, and the text keeps its requested size.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(options.FontSize * options.PixelsPerUnit)));
    const float unitsPerPixel = options.FontSize / static_cast<float>(pixelSize);
    const LineMetrics metrics = fonts.Metrics(pixelSize);
    const float lineHeight = metrics.LineHeight * unitsPerPixel * options.LineSpacing;
    result.LineHeight = lineHeight;

    std::vector<float> advances(text.size(), 0.0f);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') continue;
        float advance = fonts.Glyph(text[i], pixelSize).Advance;
        // Kerning toward the next character is folded into this one's advance; the last character
        // has no pair.
        if (i + 1 < text.size()) advance += fonts.Kerning(text[i], text[i + 1], pixelSize);
        advances[i] = advance * unitsPerPixel;
    }

    // Line breaking.
    std::vector<Line> lines;
    // Without wrapping only newlines end a line.
    const float maxWidth = options.Wrap ? box.Size.x : std::numeric_limits<float>::infinity();
    Line line;
    std::size_t lastBreak = std::string::npos;  // a line may end before this index
    float widthAtBreak = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            line.end = i;
            lines.push_back(line);
            // The newline belongs to neither line. A text ending in one gets an empty last line,
            // where the caret can stand.
            line = {i + 1, i + 1, 0.0f};
            lastBreak = std::string::npos;
            continue;
        }
        if (i > line.begin && (IsWide(c) || IsWide(text[i - 1]) || text[i - 1] == U' ') && !NoLineStart(c)) {
            lastBreak = i;
            widthAtBreak = line.width;
        }
        // A space never starts a new line but hangs past the edge. The small tolerance absorbs
        // float rounding when the box is exactly as wide as the text, and requiring i > line.begin
        // gives each wrapped line at least one character, however narrow the box.
        if (line.width + advances[i] > maxWidth + 1e-3f && i > line.begin && c != U' ') {
            // A word wider than the box has no break point and is cut right before the character
            // that overflows.
            std::size_t cut = lastBreak != std::string::npos ? lastBreak : i;
            float cutWidth = lastBreak != std::string::npos ? widthAtBreak : line.width;
            // With advances of 10 and a width of 45, "aa bb" overflows at index 4. The cut falls
            // at 3, the width there is 30, and dropping the space leaves 20.
            line.end = cut;
            // Trailing spaces do not count toward the line's width.
            for (std::size_t k = cut; k > line.begin && text[k - 1] == U' '; --k) cutWidth -= advances[k - 1];
            line.width = cutWidth;
            lines.push_back(line);
            line = {cut, cut, 0.0f};
            // Characters between the cut and i were already passed, so their widths move to the
            // new line.
            for (std::size_t k = cut; k < i; ++k) line.width += advances[k];
            lastBreak = std::string::npos;
        }
        line.width += advances[i];
    }
    line.end = text.size();
    // Runs for empty text too: one empty line gives it a height and a caret position.
    lines.push_back(line);

    // Placement.
    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on the order of TextAnchor, three columns per row: LowerRight is 8, so column 2 and
    // row 2.
    const int column = static_cast<int>(options.Alignment) % 3;
    const int row = static_cast<int>(options.Alignment) / 3;
    float top = box.Max().y;
    if (row == 1) top = box.Center().y + totalHeight * 0.5f;
    if (row == 2) top = box.Min.y + totalHeight;
    const float ascent = metrics.Ascender * unitsPerPixel;
    // Line height beyond the font's own is split evenly above and below the glyphs.
    const float halfLeading = (lineHeight - (metrics.Ascender - metrics.Descender) * unitsPerPixel) * 0.5f;

    result.CaretPositions.assign(text.size() + 1, glm::vec2(box.Min.x, top - lineHeight * 0.5f));
    float widest = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& ln = lines[l];
        widest = std::max(widest, ln.width);
        result.LineWidths.push_back(ln.width);
        float x = box.Min.x;
        if (column == 1) x = box.Center().x - ln.width * 0.5f;
        if (column == 2) x = box.Max().x - ln.width;
        const float baseline = top - lineHeight * static_cast<float>(l) - halfLeading - ascent;
        // Snap the baseline to whole pixels so glyphs land on the pixel grid.
        const float snappedBaseline = std::round(baseline * options.PixelsPerUnit) / options.PixelsPerUnit;
        const float caretY = top - lineHeight * (static_cast<float>(l) + 0.5f);
        for (std::size_t i = ln.begin; i < ln.end; ++i) {
            result.CaretPositions[i] = {x, caretY};
            const GlyphInfo& g = fonts.Glyph(text[i], pixelSize);
            // Characters without pixels, such as spaces, add no quad but still move the pen.
            if (g.Valid && g.Width > 0) {
                // Only the quad is snapped. The pen x stays unrounded, so rounding errors do not
                // add up along the line.
                const float px = std::round((x + g.BearingX * unitsPerPixel) * options.PixelsPerUnit) /
                                 options.PixelsPerUnit;
                const float gy = snappedBaseline + (g.BearingY - static_cast<float>(g.Height)) * unitsPerPixel;
                result.Glyphs.push_back({{{px, gy},
                                          {static_cast<float>(g.Width) * unitsPerPixel,
                                           static_cast<float>(g.Height) * unitsPerPixel}},
                                         {g.U0, g.V0, g.U1, g.V1}});
            }
            x += advances[i];
        }
        // At a wrap this index is also the next line's first character, so the next pass
        // overwrites it and the caret shows at the start of the new line.
        result.CaretPositions[ln.end] = {x, caretY};
    }
    result.Size = {widest, totalHeight};
    return result;
}

}  // namespace Engine
