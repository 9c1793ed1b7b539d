/*
 * Generates block textures from face descriptions, keeps them in an atlas and draws icons from
 * such tiles. Add derives a seed from the block's name, paints each new face on a Canvas and
 * appends its pixels as a layer; equal faces of a block share one. The painters take their
 * randomness from a hash of the seed and small integers, so the same name and colours give the
 * same picture. The icon functions stand apart from the atlas: they read finished RGBA tiles,
 * sample the nearest texel and write a square image. Row 0 is the top of a tile.
 */
#include "engine/render/BlockTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Ignores the top byte; alpha comes from the parameter. 0xffe14d gives about 1.0, 0.88 and 0.30.
Rgba FromHex(std::uint32_t hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

Rgba Shade(Rgba c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Integer hash noise: the same pixels on every machine.
std::uint32_t Hash(std::uint32_t seed, int x, int y) {
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x27d4eb2dU) ^ (static_cast<std::uint32_t>(y) * 0x165667b1U);
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    h *= 0x297a2d39U;
    h ^= h >> 15;
    return h;
}

float Noise01(std::uint32_t seed, int x, int y) { return static_cast<float>(Hash(seed, x, y) & 0xffff) / 65535.0f; }

// Pixel art keeps to a few shades of the base colour.
float Quantize(float v) { return std::round(v * 4.0f) / 4.0f; }

// One tile of RGBA bytes that starts fully transparent, so a painter that skips pixels, such as
// Plant or Flower, leaves them see-through.
class Canvas {
public:
    Canvas() : _pixels(kBlockTextureBytes, 0) {}
    void Set(int x, int y, Rgba c) {
        // There is no bounds check: x and y must lie in 0 to N - 1. Adding 0.5 before the cast
        // rounds to the nearest byte, so 0.5 becomes 128.
        const std::size_t i = (static_cast<std::size_t>(y) * kBlockTextureSize + static_cast<std::size_t>(x)) * 4;
        _pixels[i + 0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        _pixels[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        _pixels[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        _pixels[i + 3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // Moves the pixels out, so it must be the last call on a canvas.
    std::vector<std::uint8_t> Take() { return std::move(_pixels); }

private:
    std::vector<std::uint8_t> _pixels;
};

constexpr int N = kBlockTextureSize;

// Centred noise rounds to five steps from -0.5 to 0.5, so a spread of 0.35 gives brightness
// factors 0.825, 0.9125, 1, 1.0875 and 1.175.
void PaintNoise(Canvas& c, Rgba base, std::uint32_t seed, float spread) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) c.Set(x, y, Shade(base, 1.0f + Quantize(Noise01(seed, x, y) - 0.5f) * spread));
}

void PaintPattern(Canvas& c, const FaceTextureDesc& face, std::uint32_t seed) {
    const Rgba base = FromHex(face.Base);
    const Rgba accent = FromHex(face.Accent);
    switch (face.Pattern) {
        case TexturePattern::Plain:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) c.Set(x, y, base);
            break;
        case TexturePattern::Noise:
            PaintNoise(c, base, seed, 0.35f);
            break;
        case TexturePattern::Sand:
            PaintNoise(c, base, seed, 0.16f);
            for (int i = 0; i < 5; ++i) {
                const auto h = Hash(seed, 100 + i, 7);
                c.Set(static_cast<int>(h % N), static_cast<int>((h >> 8) % N), Shade(base, 0.8f));
            }
            break;
        case TexturePattern::GrassTop:
            // A clear top: small, even variation only.
            PaintNoise(c, base, seed, 0.14f);
            break;
        case TexturePattern::GrassSide: {
            PaintNoise(c, base, seed, 0.35f);
            for (int x = 0; x < N; ++x) {
                // Each column gets a fringe of 3, 4 or 5 rows in the accent colour, painted over
                // the noise.
                const int fringe = 3 + static_cast<int>(Hash(seed, x, 99) % 3);
                for (int y = 0; y < fringe; ++y)
                    c.Set(x, y, Shade(accent, 1.0f + Quantize(Noise01(seed, x, y + 50) - 0.5f) * 0.2f));
            }
            break;
        }
        case TexturePattern::Grain:
            for (int x = 0; x < N; ++x) {
                // One value per column makes vertical streaks. About 7 in 100 pixels also darken
                // as knots, and each fourth column is darker by 0.15.
                const float streak = Quantize(Noise01(seed, x, 0) - 0.5f) * 0.35f;
                for (int y = 0; y < N; ++y) {
                    const float knot = Noise01(seed, x, y) > 0.93f ? -0.2f : 0.0f;
                    c.Set(x, y, Shade(base, 1.0f + streak + knot + ((x % 4) == 0 ? -0.15f : 0.0f)));
                }
            }
            break;
        case TexturePattern::Rings:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    // 7.5 is the centre of a 16-pixel tile. Pixel (7, 7) is 0.7 away and falls in
                    // ring 0, factor 1.05. Bark needs more than 6.6 on either axis: column 1
                    // reaches 6.5 and stays wood, column 0 reaches 7.5, so the rim is one pixel
                    // wide.
                    const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                    const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy));
                    const bool bark = std::max(std::abs(dx), std::abs(dy)) > 6.6f;
                    c.Set(x, y, bark ? Shade(accent, 0.9f + Noise01(seed, x, y) * 0.2f)
                                     : Shade(base, ring % 2 ? 0.88f : 1.05f));
                }
            break;
        case TexturePattern::Planks:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    // Boards are four rows high, the last row a dark seam. The end joint moves
                    // from board to board: columns 3, 10, 1 and 8 on a 16-pixel tile. Dividing x
                    // by 3 stretches the noise along the board.
                    const int board = y / 4;
                    const bool seam = (y % 4) == 3 || x == ((board * 7 + 3) % N);
                    c.Set(x, y, Shade(base, seam ? 0.7f : 1.0f + Quantize(Noise01(seed, x / 3, y) - 0.5f) * 0.18f));
                }
            break;
        case TexturePattern::Speckles:
            PaintNoise(c, base, seed, 0.3f);
            for (int i = 0; i < 5; ++i) {
                const auto h = Hash(seed, i, 31);
                // The corner lies in 2 to N - 3 and the clump reaches one pixel further, so it
                // stays inside the tile. The four draws pick from a 2x2 square and may coincide,
                // so a clump has one to four pixels.
                const int cx = 2 + static_cast<int>(h % (N - 4)), cy = 2 + static_cast<int>((h >> 8) % (N - 4));
                for (int k = 0; k < 4; ++k) {
                    const auto hk = Hash(seed, i, k);
                    c.Set(cx + static_cast<int>(hk % 2), cy + static_cast<int>((hk >> 4) % 2),
                          Shade(accent, 0.85f + Noise01(seed, cx, k) * 0.3f));
                }
            }
            break;
        case TexturePattern::Bricks:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    // Odd courses shift by half a brick: upright joints fall at x = 7 and 15 in
                    // even courses, 3 and 11 in odd ones.
                    const int row = y / 4;
                    const bool mortar = (y % 4) == 3 || ((x + (row % 2) * 4) % 8) == 7;
                    c.Set(x, y, mortar ? accent : Shade(base, 1.0f + Quantize(Noise01(seed, x, y) - 0.5f) * 0.2f));
                }
            break;
        case TexturePattern::Cobble:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    // Cells of a coarse grid with jittered shades; dark joints between.
                    const int cx = (x + static_cast<int>(Hash(seed, y / 5, 3) % 3)) / 5, cy = y / 5;
                    // Each five-row band is shifted by 0 to 2 pixels. The shift must equal the one
                    // used for cx, or joints and shades would not line up. A shift of 2 puts
                    // joints at x = 3, 8 and 13.
                    const bool joint = (x + static_cast<int>(Hash(seed, y / 5, 3) % 3)) % 5 == 0 || y % 5 == 0;
                    c.Set(x, y, Shade(base, joint ? 0.65f : 0.85f + Noise01(seed, cx, cy) * 0.3f));
                }
            break;
        case TexturePattern::Leaves:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const float n = Noise01(seed, x, y);
                    Rgba leaf = Shade(base, 0.8f + Quantize(n) * 0.4f);
                    // About 18 in 100 pixels become holes; alpha is 0 or 1, with nothing between.
                    leaf.a = n < 0.18f ? 0.0f : 1.0f;
                    c.Set(x, y, leaf);
                }
            break;
        case TexturePattern::Plant:
            for (int b = 0; b < 6; ++b) {
                const auto h = Hash(seed, b, 5);
                int x = 1 + static_cast<int>(h % (N - 2));
                const int height = 6 + static_cast<int>((h >> 8) % 9);
                for (int k = 0; k < height; ++k) {
                    const int y = N - 1 - k;
                    // The first four pixels rise straight; after that, bits of the hash decide at
                    // which heights the blade steps aside. One bit fixes the direction for the
                    // whole blade, so it leans one way, and the clamp keeps it in the tile.
                    if (k > 3 && ((h >> (k % 16)) & 1)) x = std::clamp(x + (((h >> 20) & 1) ? 1 : -1), 0, N - 1);
                    c.Set(x, y, Shade(base, 0.75f + 0.4f * static_cast<float>(k) / static_cast<float>(height)));
                }
            }
            break;
        case TexturePattern::Flower: {
            // Drawn from back to front: the stem first, then the head over its top pixel, then the
            // centre at (7, 5).
            for (int y = 7; y < N; ++y) c.Set(7, y, Shade(FromHex(0x3f8f2f), 0.9f));
            c.Set(6, 11, FromHex(0x4fa83a));
            c.Set(8, 10, FromHex(0x4fa83a));
            for (int y = 3; y < 8; ++y)
                for (int x = 5; x < 10; ++x) {
                    const bool corner = (x == 5 || x == 9) && (y == 3 || y == 7);
                    if (!corner) c.Set(x, y, Shade(accent, 0.9f + Noise01(seed, x, y) * 0.2f));
                }
            c.Set(7, 5, FromHex(0xffe14d));
            break;
        }
        case TexturePattern::Water:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const float wave = std::sin(static_cast<float>(x) * 0.8f + static_cast<float>(y) * 0.4f);
                    // Maps the sine from -1..1 to 0..1 and rounds it to quarters, giving five
                    // shades from 0.92 to 1.08.
                    Rgba w = Shade(base, 0.92f + Quantize(wave * 0.5f + 0.5f) * 0.16f);
                    w.a = 0.8f;
                    c.Set(x, y, w);
                }
            break;
        case TexturePattern::Layers:
            for (int y = 0; y < N; ++y) {
                const float band = (y / 3) % 2 ? 0.9f : 1.04f;
                for (int x = 0; x < N; ++x)
                    c.Set(x, y, Shade(base, band + Quantize(Noise01(seed, x, y) - 0.5f) * 0.1f - (y % 3 == 2 ? 0.06f : 0.0f)));
            }
            break;
        case TexturePattern::Wool:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const bool knit = ((x + y) % 4 == 0) || ((x - y + 16) % 4 == 0);
                    c.Set(x, y, Shade(base, (knit ? 0.92f : 1.0f) + Quantize(Noise01(seed, x, y) - 0.5f) * 0.08f));
                }
            break;
        case TexturePattern::Slab:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const float edge = (y == 0 || y == 8) ? 1.12f : (y == 7 || y == 15) ? 0.78f : 1.0f;
                    c.Set(x, y, Shade(base, edge + Quantize(Noise01(seed, x, y) - 0.5f) * 0.12f));
                }
            break;
        case TexturePattern::Cactus:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const bool rib = x % 4 == 1;
                    const bool spine = x % 4 == 3 && Hash(seed, x, y) % 5 == 0;
                    c.Set(x, y, spine ? FromHex(0xeae0b0) : Shade(base, rib ? 1.15f : 0.95f - Noise01(seed, x, y) * 0.08f));
                }
            break;
        case TexturePattern::Glass:
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const bool frame = x == 0 || y == 0 || x == N - 1 || y == N - 1;
                    // Two diagonal lines in columns 5 to 11 stay partly visible; the rest inside
                    // the frame is fully transparent.
                    const bool glint = (x - y == 3 || x - y == 4) && x > 4 && x < 12;
                    Rgba g = frame ? base : Shade(base, 1.2f);
                    g.a = frame ? 1.0f : (glint ? 0.6f : 0.0f);
                    c.Set(x, y, g);
                }
            break;
    }
}

// Holds all that decides a face's pixels, so equal keys mean equal layers. A new input to the
// painter must be added here, or different faces would share a layer. The seed keeps blocks with
// different seeds apart.
std::string LayerKey(const FaceTextureDesc& f, std::uint32_t seed) {
    return std::to_string(static_cast<int>(f.Pattern)) + ":" + std::to_string(f.Base) + ":" +
           std::to_string(f.Accent) + ":" + std::to_string(seed);
}

}  // namespace

BlockTextureDesc BlockTextureDesc::Uniform(std::string name, FaceTextureDesc face) {
    BlockTextureDesc d;
    d.Name = std::move(name);
    d.Faces.fill(face);
    return d;
}

BlockTextureDesc BlockTextureDesc::Column(std::string name, FaceTextureDesc top, FaceTextureDesc side,
                                          FaceTextureDesc bottom) {
    BlockTextureDesc d = Uniform(std::move(name), side);
    d.Faces[2] = top;
    d.Faces[3] = bottom;
    return d;
}

std::uint32_t TextureSeed(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : name) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        h ^= static_cast<std::uint8_t>(ch);
        h *= 16777619u;
    }
    return h;
}

std::vector<std::uint8_t> GenerateFaceTexture(const FaceTextureDesc& face, std::uint32_t seed) {
    Canvas canvas;
    PaintPattern(canvas, face, seed);
    return canvas.Take();
}

std::array<std::uint16_t, 6> BlockTextureAtlas::Add(const BlockTextureDesc& block) {
    // The first description of a name stays: adding it again returns the old layers and ignores
    // the new faces.
    if (const auto* known = Find(block.Name)) return *known;
    const std::uint32_t seed = TextureSeed(block.Name);
    std::array<std::uint16_t, 6> layers{};
    for (std::size_t f = 0; f < 6; ++f) {
        const std::string key = LayerKey(block.Faces[f], seed);
        auto it = _layerByKey.find(key);
        if (it == _layerByKey.end()) {
            // Taken before the pixels are appended, so it is the index of the new layer. In an
            // empty atlas a column with three different faces gets side 0, top 1 and bottom 2,
            // that is {0, 0, 1, 2, 0, 0}.
            const auto layer = static_cast<std::uint16_t>(LayerCount());
            const auto pixels = GenerateFaceTexture(block.Faces[f], seed);
            _pixels.insert(_pixels.end(), pixels.begin(), pixels.end());
            it = _layerByKey.emplace(key, layer).first;
        }
        layers[f] = it->second;
    }
    _blocks.emplace(block.Name, layers);
    return layers;
}

// Null for an unknown name, else a pointer to the atlas's own entry rather than a copy.
const std::array<std::uint16_t, 6>* BlockTextureAtlas::Find(std::string_view name) const {
    auto it = _blocks.find(name);
    return it == _blocks.end() ? nullptr : &it->second;
}

namespace {

Rgba Sample(const std::uint8_t* tex, float s, float t) {
    const int x = std::clamp(static_cast<int>(s * N), 0, N - 1);
    const int y = std::clamp(static_cast<int>(t * N), 0, N - 1);
    const std::uint8_t* p = tex + (y * N + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Put(std::vector<std::uint8_t>& out, int size, int x, int y, Rgba c) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
    out[i + 0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    out[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    out[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    out[i + 3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Rgba Tinted(Rgba c, std::uint32_t tint, float light) {
    const Rgba t = FromHex(tint);
    return {c.r * t.r * light, c.g * t.g * light, c.b * t.b * light, c.a};
}

// A parallelogram on the icon: the point for (s, t) is the origin plus s times edge a plus t times
// edge b.
struct IconFace {
    float ox, oy, ax, ay, bx, by;  // origin and the two edges, in 0..1 icon space
    const std::uint8_t* texture;
    std::uint32_t tint;
    float light;
    float tFrom = 0.0f, tSpan = 1.0f;  // the texture rows the face shows along its second edge
};

}  // namespace

std::vector<std::uint8_t> RenderCubeIcon(const std::uint8_t* top, const std::uint8_t* left, const std::uint8_t* right,
                                         int size, std::uint32_t topTint, std::uint32_t sideTint, float height) {
    // Starts transparent, so pixels that no face covers stay clear. The size must be positive,
    // which CreateBlockIcon checks before calling.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    // Corners of an isometric cube inside the square, leaving a margin.
    const float cx = 0.5f, topY = 0.04f, midY = 0.28f, hx = 0.43f, centerY = 0.52f, bottomY = 0.96f;
    // A lower block (a slab) keeps its bottom: the top sinks, and the sides
    // show the lower rows of their texture, as the block does in the world.
    const float h = std::clamp(height, 0.05f, 1.0f);
    // For height 0.5, edge is 0.44 and drop 0.22: the left side starts at 0.50 instead of 0.28 and
    // is 0.22 tall, ending at 0.72 as a full block does. It shows its texture from the middle row
    // down.
    const float edge = bottomY - centerY, drop = (1.0f - h) * edge;
    const IconFace faces[] = {
        {cx - hx, midY + drop, hx, -(midY - topY), hx, centerY - midY, top, topTint, 1.0f},  // top: s towards back-right
        {cx - hx, midY + drop, hx, centerY - midY, 0.0f, edge * h, left, sideTint, 0.78f, 1.0f - h, h},
        {cx, centerY + drop, hx, -(centerY - midY), 0.0f, edge * h, right, sideTint, 0.6f, 1.0f - h, h},
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size);
            const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size);
            for (const IconFace& f : faces) {
                // Solves for s and t by Cramer's rule. The lower limit of 0.05 on h keeps the
                // sides from shrinking to zero height, which would make det zero.
                const float det = f.ax * f.by - f.ay * f.bx;
                const float dx = x - f.ox, dy = y - f.oy;
                const float s = (dx * f.by - dy * f.bx) / det;
                const float t = (f.ax * dy - f.ay * dx) / det;
                if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
                const Rgba c = Sample(f.texture, s, f.tFrom + t * f.tSpan);
                // Nearly clear texels are skipped, so the holes in leaves stay transparent; a
                // drawn texel keeps its own alpha, as water does at 0.8.
                if (c.a < 0.5f) continue;
                Put(out, size, px, py, Tinted(c, f.tint, f.light));
                break;
            }
        }
    return out;
}

std::vector<std::uint8_t> RenderFlatIcon(const std::uint8_t* texture, int size, std::uint32_t tint) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const Rgba c = Sample(texture, (static_cast<float>(px) + 0.5f) / static_cast<float>(size),
                                  (static_cast<float>(py) + 0.5f) / static_cast<float>(size));
            // Unlike the cube, this keeps faint texels and applies no face light. At size 64 a
            // 16-pixel tile shows each texel as 4x4 pixels.
            if (c.a > 0.0f) Put(out, size, px, py, Tinted(c, tint, 1.0f));
        }
    return out;
}

}  // namespace Engine
