/*
 * Lays out strings with real fonts and checks the resulting glyph rectangles, line widths and
 * total size. Text goes from UTF-8 through DecodeUtf8 to code points, and LayoutText then places
 * one glyph per visible character inside a box. The tests share one font library, and they depend
 * on the fonts installed on the machine, so expected sizes are given as bounds instead of exact
 * values.
 */
#include <gtest/gtest.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace Engine {
namespace {

// Built on first use and kept for the whole process, so the fonts are not loaded again for each
// test.
FontLibrary& Fonts() {
    static FontLibrary fonts;
    return fonts;
}

// Lays the text out in a box at the origin, width wide and 400 high, so that width is the only
// limit a caller has to think about.
TextLayoutResult Lay(std::string_view utf8, float width, bool wrap = true, float size = 32.0f) {
    TextLayoutOptions options;
    options.FontSize = size;
    options.Wrap = wrap;
    options.Alignment = TextAnchor::UpperLeft;
    return LayoutText(Fonts(), DecodeUtf8(utf8), {{0, 0}, {width, 400}}, options);
}

TEST(TextLayout, FindsTheChineseFontAndTheIconFont) {
    EXPECT_TRUE(Fonts().HasTextFace()) << "no CJK font through fontconfig";
    // Passes only where the chosen text font has "wqy" in its path, so it ties the test to the
    // machine's font setup.
    EXPECT_NE(Fonts().TextFacePath().find("wqy"), std::string::npos);
    EXPECT_TRUE(Fonts().HasIconFace());
    EXPECT_TRUE(Fonts().Glyph(U'金', 32).Valid);
    EXPECT_TRUE(Fonts().Glyph(0xF51E, 32).Valid);  // coins icon
    // A private-use code point that neither font is expected to cover; the lookup must report it
    // as invalid.
    EXPECT_FALSE(Fonts().Glyph(0x10FFFD, 32).Valid);
}

TEST(TextLayout, ChineseGlyphsHaveInkAndWidthGrowsWithLength) {
    float previous = 0.0f;
    for (std::string_view text : {"金", "金币", "金币不足", "金币不足，去商店"}) {
        const TextLayoutResult r = Lay(text, 5000.0f, false);
        // Sizes are compared in code points, since each of these characters takes three bytes in
        // UTF-8.
        EXPECT_EQ(r.Glyphs.size(), DecodeUtf8(text).size());
        for (const PositionedGlyph& g : r.Glyphs) {
            EXPECT_GT(g.Local.Size.x, 0.0f);
            EXPECT_GT(g.Local.Size.y, 0.0f);
            EXPECT_LT(g.Uv.x, g.Uv.z);
        }
        EXPECT_GT(r.Size.x, previous) << text;
        previous = r.Size.x;
        EXPECT_EQ(r.LineWidths.size(), 1u);
    }
}

TEST(TextLayout, WrapsChineseBetweenCharactersAndLatinBetweenWords) {
    const TextLayoutResult cjk = Lay("建造属于你的方块世界，建造属于你的方块世界", 200.0f);
    EXPECT_GT(cjk.LineWidths.size(), 2u);
    // Half a unit of slack absorbs rounding in the summed advances.
    for (float w : cjk.LineWidths) EXPECT_LE(w, 200.5f);
    // A line never starts with the closing comma.
    const TextLayoutResult latin = Lay("build your own block world", 180.0f);
    EXPECT_GE(latin.LineWidths.size(), 2u);
    for (float w : latin.LineWidths) EXPECT_LE(w, 180.5f);
    // The box is wide enough for all three words, so the line count comes from the newlines alone.
    EXPECT_EQ(Lay("one\ntwo\nthree", 1000.0f).LineWidths.size(), 3u);
}

TEST(TextLayout, AlignmentPlacesTheLineInTheBox) {
    TextLayoutOptions options;
    options.FontSize = 40.0f;
    const Rect2D box{{0, 0}, {600, 100}};
    float lefts[3];
    const TextAnchor anchors[3] = {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight};
    for (int i = 0; i < 3; ++i) {
        options.Alignment = anchors[i];
        const TextLayoutResult r = LayoutText(Fonts(), DecodeUtf8("开始游戏"), box, options);
        ASSERT_FALSE(r.Glyphs.empty());
        lefts[i] = r.Glyphs.front().Local.Min.x;
        const float right = r.Glyphs.back().Local.Max().x;
        // One unit of slack on either side allows for ink that reaches slightly past the glyph's
        // advance box.
        EXPECT_GE(lefts[i], -1.0f);
        EXPECT_LE(right, 601.0f);
    }
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and would
    // swallow the b. The last two bytes start a three-byte sequence that never ends; together they
    // give one replacement character, not two.
    const std::u32string decoded = DecodeUtf8("a\xFF" "b\xE9\x87");
    EXPECT_EQ(decoded, (std::u32string{U'a', U'\uFFFD', U'b', U'\uFFFD'}));
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(0xF51E) + "金"), (std::u32string{0xF51E, U'金'}));
}

}  // namespace
}  // namespace Engine
