#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace Engine {

class Renderer;

// One rasterised glyph in the atlas. Offsets and advance are in pixels of the
// size it was rendered at; y grows upward from the baseline.
struct GlyphInfo {
    bool Valid = false;  // false: no face has this character
    float Advance = 0.0f;
    float BearingX = 0.0f, BearingY = 0.0f;  // top-left of the bitmap relative to the pen
    int Width = 0, Height = 0;
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
};

struct LineMetrics {
    float Ascender = 0.0f;
    float Descender = 0.0f;  // negative
    float LineHeight = 0.0f;
};

// The text faces (a CJK font found through fontconfig, then the icon font as
// a fallback for its private-use characters) and one glyph atlas filled on
// demand. Glyphs are rendered at the exact pixel size they are drawn at, so
// text stays crisp at every canvas scale.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    [[nodiscard]] bool HasTextFace() const;
    [[nodiscard]] bool HasIconFace() const;
    const std::string& TextFacePath() const { return _textFacePath; }

    const GlyphInfo& Glyph(char32_t codepoint, int pixelSize);
    LineMetrics Metrics(int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);

    // Sends new glyphs to the renderer; returns the atlas texture.
    TextureId SyncTexture(Renderer* renderer);
    // Bumped when the atlas was emptied to make room; cached layouts must redo their glyphs.
    std::uint32_t Generation() const { return _generation; }

    static constexpr int kAtlasSize = 2048;

private:
    struct Face;
    Face* FaceFor(char32_t codepoint, unsigned& glyphIndex);
    bool Place(int width, int height, int& x, int& y);
    void ClearAtlas();

    void* _library = nullptr;  // FT_Library
    std::unique_ptr<Face> _text;
    std::unique_ptr<Face> _icons;
    std::string _textFacePath;
    std::unordered_map<std::uint64_t, GlyphInfo> _glyphs;
    std::vector<std::uint8_t> _atlas;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    int _dirtyY0 = 0, _dirtyY1 = 0;  // rows changed since the last upload
    TextureId _texture = kWhiteTexture;
    bool _textureMade = false;
    Renderer* _textureOwner = nullptr;
    std::uint32_t _generation = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD instead of stopping the text.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t codepoint);

}  // namespace Engine
