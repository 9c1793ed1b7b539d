/*
 * Maps a pattern name and a block's colours to face descriptions; no pixels are painted here.
 * Patterns with their own rules for faces or accents are handled first. The rest come from a table
 * that gives one pattern to all faces, with separate top, side and bottom colours. A name that
 * matches nothing yields an empty result.
 */
#include "engine/render/BlockPatterns.h"

namespace Engine {

namespace {
// Drops the alpha byte, so 0xff808080 and 0x00808080 describe the same face and give the same
// layer key.
constexpr std::uint32_t Rgb(std::uint32_t argb) { return argb & 0x00ffffffu; }
}  // namespace

std::optional<BlockTextureDesc> DescribeBlockTexture(std::string name, std::string_view pattern,
                                                     const BlockColors& colors, std::uint32_t accent) {
    const std::uint32_t top = Rgb(colors.Top), side = Rgb(colors.Side), bottom = Rgb(colors.Bottom);
    const auto uniform = [&](TexturePattern p, std::uint32_t a = 0) {
        return BlockTextureDesc::Column(name, {p, top, a}, {p, side, a}, {p, bottom, a});
    };
    if (pattern == "grass") {
        // The side takes the top colour as its accent, which paints the fringe along its upper
        // edge.
        return BlockTextureDesc::Column(name, {TexturePattern::GrassTop, top, 0},
                                        {TexturePattern::GrassSide, side, top}, {TexturePattern::Noise, bottom, 0});
    }
    if (pattern == "log") {
        // The ends take the side colour as accent, for the rim of bark around the rings.
        return BlockTextureDesc::Column(name, {TexturePattern::Rings, top, side}, {TexturePattern::Grain, side, 0},
                                        {TexturePattern::Rings, top, side});
    }
    if (pattern == "ore") {
        // The ore sits in the stone of the top colour; the accent speckles it.
        return BlockTextureDesc::Uniform(name, {TexturePattern::Speckles, top, Rgb(accent)});
    }
    if (pattern == "cactus") {
        return BlockTextureDesc::Column(name, {TexturePattern::Cactus, top, 0}, {TexturePattern::Cactus, side, 0},
                                        {TexturePattern::Cactus, top, 0});
    }
    if (pattern == "flower") {
        // The top colour goes in as the accent, which paints the petals.
        return BlockTextureDesc::Uniform(name, {TexturePattern::Flower, 0x3f8f2f, top});
    }
    if (pattern == "bricks") return uniform(TexturePattern::Bricks, 0xcfc6b8);
    struct Named {
        std::string_view Name;
        TexturePattern Pattern;
    };
    static constexpr Named kSimple[] = {
        {"noise", TexturePattern::Noise},   {"speckle", TexturePattern::Sand},   {"layers", TexturePattern::Layers},
        {"glass", TexturePattern::Glass},   {"leaves", TexturePattern::Leaves},  {"planks", TexturePattern::Planks},
        {"cobble", TexturePattern::Cobble}, {"wool", TexturePattern::Wool},      {"slab", TexturePattern::Slab},
        {"plant", TexturePattern::Plant},   {"water", TexturePattern::Water},    {"plain", TexturePattern::Plain},
    };
    // Names must match exactly. "speckle" gives Sand, while Speckles is reached through "ore".
    for (const Named& n : kSimple) {
        if (n.Name == pattern) return uniform(n.Pattern);
    }
    return std::nullopt;
}

}  // namespace Engine
