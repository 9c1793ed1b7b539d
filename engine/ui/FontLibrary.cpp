/*
 * Turns characters into textured glyph rectangles. The constructor opens a text face and an icon
 * face and prepares a one-byte-per-pixel atlas; a glyph request picks a face, renders the glyph on
 * first use, packs its bitmap into the atlas and caches the metrics and texture coordinates. New
 * pixels only mark rows as dirty, so the texture sync has to run after glyphs are requested and
 * before they are drawn. When the atlas is full it is emptied and the generation number rises,
 * which voids the coordinates handed out before. The UTF-8 helpers at the end do not touch the
 * atlas.
 */
#include "engine/ui/FontLibrary.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"

namespace Engine {

struct FontLibrary::Face {
    FT_Face face = nullptr;
    // Pixel size last set on the face, 0 before the first call. A FreeType face holds one active
    // size, so code that reads metrics, kerning or glyphs calls SetSize first.
    int currentSize = 0;
    // Becomes the top byte of the glyph key, so the two faces must have different values.
    int index = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    void SetSize(int pixels) {
        if (currentSize == pixels) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        currentSize = pixels;
    }
};

namespace {
#if defined(__EMSCRIPTEN__)
// The page preloads a subset of the CJK font with the characters of the game's texts.
constexpr const char* kMissingTextFont = "No font for Chinese text in the font folder";
std::string FindCjkFont() { return (FontFolder() / "cjk-subset.ttf").string(); }
#else
constexpr const char* kMissingTextFont = "No font for Chinese text found through fontconfig (install fonts-wqy-microhei)";
// Returns an empty path when fontconfig cannot load or gives no file; the constructor then ends up
// without a text face.
std::string FindCjkFont() {
    // A private configuration, freed after the lookup, so nothing of fontconfig outlives it.
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    // Both substitutions have to be applied to the pattern before FcFontMatch, which expects a
    // completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}
#endif

// Packs the face into bits 56 and up, the size into bits 32 to 47 and the glyph index into the low
// 32 bits. Face 1, size 24, glyph 5 gives 0x0100001800000005. Using the glyph index rather than
// the character lets characters that share a glyph share one atlas entry.
std::uint64_t GlyphKey(int faceIndex, unsigned glyph, int size) {
    return (static_cast<std::uint64_t>(faceIndex) << 56) | (static_cast<std::uint64_t>(size & 0xFFFF) << 32) | glyph;
}
}  // namespace

FontLibrary::FontLibrary() : _atlas(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::error("FreeType could not start; text will not be shown");
        return;
    }
    _library = library;
    // Gives null for an empty path or a file FreeType cannot open. The half-made Face is then
    // deleted, and its destructor skips the null handle.
    auto open = [&](const std::string& path, int index) -> std::unique_ptr<Face> {
        auto face = std::make_unique<Face>();
        face->index = index;
        if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face->face) != 0) return nullptr;
        return face;
    };
    _textFacePath = FindCjkFont();
    _text = open(_textFacePath, 0);
    if (!_text) Log::error(kMissingTextFont);
    const auto iconPath = FontFolder() / "fa-solid-900.ttf";
    _icons = open(iconPath.string(), 1);
    if (!_icons) Log::warn("Icon font {} is missing; icons will not be shown", iconPath.string());
    // Keep the white texel at (0,0) free so a glyph never bleeds into it.
    _atlas[0] = 255;
}

// The faces go first: FT_Done_FreeType also frees the faces of its library, so closing them
// afterwards would touch freed memory.
FontLibrary::~FontLibrary() {
    _text.reset();
    _icons.reset();
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

// Destroys the texture only through the renderer that made it. With null or another renderer the
// handle is merely forgotten. The atlas pixels stay, so the next SyncTexture can upload them in
// full.
void FontLibrary::DropTexture(Renderer* liveRenderer) {
    if (_textureMade && liveRenderer && liveRenderer == _textureOwner) liveRenderer->DestroyTexture(_texture);
    _textureMade = false;
    _textureOwner = nullptr;
    _texture = kWhiteTexture;
}

bool FontLibrary::HasTextFace() const { return _text != nullptr; }
bool FontLibrary::HasIconFace() const { return _icons != nullptr; }

// Tries the text face before the icon face, so an icon glyph is used only where the text face has
// none. Returns null when neither has the character.
FontLibrary::Face* FontLibrary::FaceFor(char32_t codepoint, unsigned& glyphIndex) {
    // A missing glyph has index 0 even though FreeType would draw a box for it.
    for (Face* face : {_text.get(), _icons.get()}) {
        if (!face) continue;
        glyphIndex = FT_Get_Char_Index(face->face, codepoint);
        if (glyphIndex != 0) return face;
    }
    return nullptr;
}

LineMetrics FontLibrary::Metrics(int pixelSize) {
    LineMetrics m;
    if (!_text) {
        // Without a text face, layout still gets usable proportions: size 20 yields 16 above the
        // baseline, 4 below it and a line height of 24.
        m.Ascender = static_cast<float>(pixelSize) * 0.8f;
        m.Descender = -static_cast<float>(pixelSize) * 0.2f;
        m.LineHeight = static_cast<float>(pixelSize) * 1.2f;
        return m;
    }
    _text->SetSize(pixelSize);
    const FT_Size_Metrics& sm = _text->face->size->metrics;
    // FreeType gives these in 64ths of a pixel, so 1216 becomes 19.
    m.Ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.Descender = static_cast<float>(sm.descender) / 64.0f;
    m.LineHeight = static_cast<float>(sm.height) / 64.0f;
    return m;
}

float FontLibrary::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!_text || !FT_HAS_KERNING(_text->face)) return 0.0f;
    const unsigned a = FT_Get_Char_Index(_text->face, left);
    const unsigned b = FT_Get_Char_Index(_text->face, right);
    // Pairs are looked up in the text face alone, so a pair with an icon in it gets no kerning.
    if (a == 0 || b == 0) return 0.0f;
    _text->SetSize(pixelSize);
    FT_Vector k{};
    FT_Get_Kerning(_text->face, a, b, FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.0f;
}

// Packs glyphs left to right in rows as tall as their tallest glyph, with one empty pixel between
// neighbours. With the pen at 2040, a width of 10 needs 2051 > 2048 and starts a new row. Returns
// false when the height no longer fits, leaving x and y unset.
bool FontLibrary::Place(int width, int height, int& x, int& y) {
    if (_penX + width + 1 > kAtlasSize) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (_penY + height + 1 > kAtlasSize) return false;
    x = _penX;
    y = _penY;
    _penX += width + 1;
    _rowHeight = std::max(_rowHeight, height);
    return true;
}

// Empties pixels, cache and pen together, since cached coordinates would otherwise point at other
// glyphs' pixels. References returned by Glyph into the cache dangle after this. The whole height
// is marked dirty so that the next sync also wipes the old pixels from the texture.
void FontLibrary::ClearAtlas() {
    std::fill(_atlas.begin(), _atlas.end(), std::uint8_t{0});
    _atlas[0] = 255;
    _glyphs.clear();
    _penX = 1;
    _penY = 1;
    _rowHeight = 0;
    _dirtyY0 = 0;
    _dirtyY1 = kAtlasSize;
    ++_generation;
}

// The returned reference stays valid while other glyphs are added, because unordered_map keeps its
// elements in place, but not past a ClearAtlas. Copy the values if they must outlive further
// requests.
const GlyphInfo& FontLibrary::Glyph(char32_t codepoint, int pixelSize) {
    static const GlyphInfo kMissing{};
    pixelSize = std::clamp(pixelSize, 1, 512);
    unsigned index = 0;
    Face* face = FaceFor(codepoint, index);
    if (!face) return kMissing;
    const std::uint64_t key = GlyphKey(face->index, index, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    face->SetSize(pixelSize);
    GlyphInfo info;
    if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        // The failure is cached as an invalid entry, so the glyph is not loaded again on each
        // request.
        return _glyphs.emplace(key, info).first->second;
    }
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    info.Valid = true;
    info.Advance = static_cast<float>(slot->advance.x) / 64.0f;
    info.BearingX = static_cast<float>(slot->bitmap_left);
    info.BearingY = static_cast<float>(slot->bitmap_top);
    info.Width = static_cast<int>(bitmap.width);
    info.Height = static_cast<int>(bitmap.rows);
    // A space has no bitmap: it takes no atlas room but is still cached as valid with its advance.
    if (info.Width > 0 && info.Height > 0) {
        int x = 0, y = 0;
        if (!Place(info.Width, info.Height, x, y)) {
            ClearAtlas();
            if (!Place(info.Width, info.Height, x, y)) return kMissing;
        }
        // Copied row by row because the bitmap's pitch may be larger than its width.
        for (int row = 0; row < info.Height; ++row) {
            std::memcpy(&_atlas[static_cast<std::size_t>(y + row) * kAtlasSize + x],
                        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, static_cast<std::size_t>(info.Width));
        }
        const float s = static_cast<float>(kAtlasSize);
        info.U0 = static_cast<float>(x) / s;
        info.V0 = static_cast<float>(y) / s;
        info.U1 = static_cast<float>(x + info.Width) / s;
        info.V1 = static_cast<float>(y + info.Height) / s;
        // The dirty range is half open and empty when its end is not past its start. Otherwise it
        // grows to span both: rows 1 to 21 plus 23 to 40 become 1 to 40.
        if (_dirtyY1 <= _dirtyY0) {
            _dirtyY0 = y;
            _dirtyY1 = y + info.Height;
        } else {
            _dirtyY0 = std::min(_dirtyY0, y);
            _dirtyY1 = std::max(_dirtyY1, y + info.Height);
        }
    }
    return _glyphs.emplace(key, info).first->second;
}

// A first call or a changed renderer uploads the complete atlas, which covers pending rows too.
// Later calls send only the dirty rows, at full atlas width so that they form one contiguous span.
// A null renderer leaves the dirty range pending.
TextureId FontLibrary::SyncTexture(Renderer* renderer) {
    if (!renderer) return _texture;
    if (!_textureMade || _textureOwner != renderer) {
        _texture = renderer->CreateTexture(kAtlasSize, kAtlasSize, TextureFormat::R8, _atlas, true);
        _textureMade = true;
        _textureOwner = renderer;
        _dirtyY0 = _dirtyY1 = 0;
    } else if (_dirtyY1 > _dirtyY0) {
        const std::size_t offset = static_cast<std::size_t>(_dirtyY0) * kAtlasSize;
        const std::size_t count = static_cast<std::size_t>(_dirtyY1 - _dirtyY0) * kAtlasSize;
        renderer->UpdateTexture(_texture, 0, _dirtyY0, kAtlasSize, _dirtyY1 - _dirtyY0,
                                std::span<const std::uint8_t>(_atlas.data() + offset, count));
        _dirtyY0 = _dirtyY1 = 0;
    }
    return _texture;
}

// The lead byte tells how many continuation bytes follow, each adding six bits: E4 B8 AD builds
// 0x4, 0x138, then 0x4E2D. A stray continuation byte becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        int good = 0;  // continuation bytes that belong to this character
        while (good < extra && i + static_cast<std::size_t>(good) + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + static_cast<std::size_t>(good) + 1]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(good) + 1]) & 0x3F);
            ++good;
        }
        if (good < extra) {
            // A cut-off sequence is one bad character.
            out.push_back(U'\uFFFD');
            // Skips the lead and the continuation bytes that did match, so the byte that broke the
            // sequence is read afresh: E4 B8 41 gives U+FFFD and then 'A'.
            i += static_cast<std::size_t>(good) + 1;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The inverse of the decoder: 0x4E2D is below 0x10000 and is split into 4, 12 and 6 bits, giving
// E4 B8 AD.
std::string EncodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace Engine
