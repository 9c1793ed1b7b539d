/*
 * Generates block textures, atlas layers and inventory-style icons on the CPU and checks
 * properties of their pixels instead of comparing stored images. Two helpers reduce an RGBA buffer
 * to counts, colours and brightness spread, or search it for a colour. Fixed seeds make the
 * results repeatable. The last test checks the step before generation, where a pattern name and
 * block colours become a texture description for each face.
 */
#include "engine/render/BlockTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Engine {
namespace {

struct Stats {
    int Transparent = 0;
    std::set<std::uint32_t> Colors;
    double LumaSpread = 0.0;
};

// Walks the buffer four bytes at a time, as RGBA. Pixels with zero alpha are only counted, so
// their hidden colour affects neither the colour set nor the spread.
Stats Measure(const std::vector<std::uint8_t>& px) {
    Stats s;
    double sum = 0.0, sum2 = 0.0;
    int opaque = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] == 0) {
            ++s.Transparent;
            continue;
        }
        s.Colors.insert(px[i] | (px[i + 1] << 8) | (px[i + 2] << 16));
        const double luma = 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
        sum += luma;
        sum2 += luma * luma;
        ++opaque;
    }
    // Standard deviation as the root of the mean square minus the squared mean. Lumas 10 and 20
    // give 250 - 225 = 25, so a spread of 5. The clamp at zero stops a rounding error on a flat
    // texture from turning the root into NaN, and a fully clear texture keeps 0.
    if (opaque > 0) s.LumaSpread = std::sqrt(std::max(0.0, sum2 / opaque - (sum / opaque) * (sum / opaque)));
    return s;
}

// Compares by the sum of the three channel differences, so the tolerance is shared between
// channels: 30 off in each of them just passes at 90. Alpha is ignored, so a clear pixel can match
// too.
bool HasColorNear(const std::vector<std::uint8_t>& px, std::uint32_t hex, int tolerance) {
    const int r = (hex >> 16) & 0xff, g = (hex >> 8) & 0xff, b = hex & 0xff;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        if (std::abs(px[i] - r) + std::abs(px[i + 1] - g) + std::abs(px[i + 2] - b) <= tolerance) return true;
    }
    return false;
}

TEST(BlockTextures, PatternsHaveTheirCharacter) {
    const std::uint32_t seed = TextureSeed("Test");
    const auto grassTop = GenerateFaceTexture({TexturePattern::GrassTop, 0x5da83a, 0}, seed);
    const auto dirt = GenerateFaceTexture({TexturePattern::Noise, 0x8a5a34, 0}, seed);
    const auto ore = GenerateFaceTexture({TexturePattern::Speckles, 0x7a7a7a, 0xd4af37}, seed);
    const auto leaves = GenerateFaceTexture({TexturePattern::Leaves, 0x3d8a2a, 0}, seed);
    const auto plant = GenerateFaceTexture({TexturePattern::Plant, 0x4fa83a, 0}, seed);
    const auto side = GenerateFaceTexture({TexturePattern::GrassSide, 0x8a5a34, 0x5da83a}, seed);
    ASSERT_EQ(grassTop.size(), kBlockTextureBytes);

    EXPECT_LT(Measure(grassTop).LumaSpread, Measure(dirt).LumaSpread) << "a clear grass top";
    EXPECT_GT(Measure(dirt).Colors.size(), 2u) << "noise, not a flat colour";
    EXPECT_TRUE(HasColorNear(ore, 0xd4af37, 90)) << "ore speckles in the accent colour";
    EXPECT_GT(Measure(leaves).Transparent, 10) << "holes to see through leaves";
    // A second run with the same description and seed must cut the same number of holes.
    EXPECT_EQ(Measure(leaves).Transparent, Measure(GenerateFaceTexture({TexturePattern::Leaves, 0x3d8a2a, 0}, seed)).Transparent);
    // 128 is half of the 256 pixels in a 16 x 16 texture.
    EXPECT_GT(Measure(plant).Transparent, 128) << "blades on a clear background";
    // Grass fringe on the top row of a side, dirt at the bottom.
    EXPECT_GT(side[1], side[0]) << "green dominates the top-left pixel";
    // First pixel of the last row: pixel 15 * 16 = 240, at four bytes each, is byte 960.
    const std::size_t bottom = (15 * 16) * 4;
    EXPECT_GT(side[bottom], side[bottom + 1]) << "dirt below: red over green";
}

TEST(BlockTextures, SameNameSameTexturesDifferentNameDifferentNoise) {
    // One description serves every call below, so a difference can only come from the seed.
    const FaceTextureDesc stone{TexturePattern::Noise, 0x7a7a7a, 0};
    EXPECT_EQ(GenerateFaceTexture(stone, TextureSeed("Stone")), GenerateFaceTexture(stone, TextureSeed("Stone")));
    EXPECT_NE(GenerateFaceTexture(stone, TextureSeed("Stone")), GenerateFaceTexture(stone, TextureSeed("Gravel")));
}

TEST(BlockTextures, AtlasSharesLayersAndKeepsFaceOrder) {
    BlockTextureAtlas atlas;
    const auto grass = atlas.Add(BlockTextureDesc::Column("Grass", {TexturePattern::GrassTop, 0x5da83a, 0},
                                                          {TexturePattern::GrassSide, 0x8a5a34, 0x5da83a},
                                                          {TexturePattern::Noise, 0x8a5a34, 0}));
    EXPECT_EQ(atlas.LayerCount(), 3) << "top, side and bottom; the four sides share a layer";
    // Faces 2 and 3 are the top and bottom; the others are sides and must share one layer.
    EXPECT_EQ(grass[0], grass[1]);
    EXPECT_EQ(grass[0], grass[4]);
    EXPECT_NE(grass[2], grass[0]);
    EXPECT_NE(grass[3], grass[2]);
    // The second description differs from the first, but the name is already known, so the first
    // layers come back and no layer is added.
    EXPECT_EQ(atlas.Add(BlockTextureDesc::Uniform("Grass", {})), grass) << "a name is added once";
    atlas.Add(BlockTextureDesc::Uniform("Stone", {TexturePattern::Noise, 0x7a7a7a, 0}));
    EXPECT_EQ(atlas.LayerCount(), 4);
    EXPECT_EQ(atlas.Pixels().size(), 4 * kBlockTextureBytes);
    EXPECT_EQ(atlas.Find("Missing"), nullptr);
}

TEST(BlockIconsPixels, CubeIconIsAShadedHexagonOnClear) {
    // All three visible faces get the same white texture, so brightness differences in the icon
    // come from the shading alone.
    const auto top = GenerateFaceTexture({TexturePattern::Plain, 0xffffff, 0}, 1);
    const int size = 48;
    const auto icon = RenderCubeIcon(top.data(), top.data(), top.data(), size);
    const auto at = [&](int x, int y) { return icon.data() + (y * size + x) * 4; };
    EXPECT_EQ(at(0, 0)[3], 0) << "corners stay clear";
    EXPECT_EQ(at(size - 1, 0)[3], 0);
    // At size 48 the three samples are (24, 8), (12, 32) and (36, 32), each well inside its own
    // face.
    const auto* topFace = at(size / 2, size / 6);
    const auto* leftFace = at(size / 4, size * 2 / 3);
    const auto* rightFace = at(size * 3 / 4, size * 2 / 3);
    EXPECT_EQ(topFace[3], 255);
    EXPECT_GT(topFace[0], leftFace[0]) << "the top is lit brightest";
    EXPECT_GT(leftFace[0], rightFace[0]);
    // A slab keeps the cube's bottom and loses its top half: the upper rows
    // of the full cube's hexagon are clear, the bottom tip is not.
    const auto slab = RenderCubeIcon(top.data(), top.data(), top.data(), size, 0xffffff, 0xffffff, 0.5f);
    const auto slabAt = [&](int x, int y) { return slab.data() + (y * size + x) * 4; };
    EXPECT_EQ(slabAt(size / 2, size / 6)[3], 0) << "where the cube's top was";
    EXPECT_EQ(slabAt(size / 2, size - 3)[3], 255) << "the bottom corner stays";
    EXPECT_EQ(slabAt(size / 4, size * 3 / 4)[3], 255);
    const auto flat = RenderFlatIcon(GenerateFaceTexture({TexturePattern::Plant, 0x4fa83a, 0}, 2).data(), 32);
    int clear = 0;
    // Starting at byte 3 and stepping by 4 visits the alpha of each pixel.
    for (std::size_t i = 3; i < flat.size(); i += 4) clear += flat[i] == 0;
    EXPECT_GT(clear, 32 * 32 / 2);
}

}  // namespace
}  // namespace Engine

#include "engine/render/BlockPatterns.h"

namespace Engine {
namespace {

TEST(BlockPatterns, ContentPatternNamesPickTheirFaces) {
    // These colours carry an alpha byte while the expected bases below do not, so the comparison
    // also proves that alpha is removed.
    const BlockColors colors{0xff5da83c, 0xff7c5a3a, 0xff6b4f2e};
    struct Case {
        const char* Pattern;
        TexturePattern Top, Side, Bottom;
        std::uint32_t SideBase;
    };
    // The ore row expects the first colour as its side base; the other rows expect the second.
    const Case cases[] = {
        {"grass", TexturePattern::GrassTop, TexturePattern::GrassSide, TexturePattern::Noise, 0x7c5a3a},
        {"log", TexturePattern::Rings, TexturePattern::Grain, TexturePattern::Rings, 0x7c5a3a},
        {"ore", TexturePattern::Speckles, TexturePattern::Speckles, TexturePattern::Speckles, 0x5da83c},
        {"noise", TexturePattern::Noise, TexturePattern::Noise, TexturePattern::Noise, 0x7c5a3a},
        {"speckle", TexturePattern::Sand, TexturePattern::Sand, TexturePattern::Sand, 0x7c5a3a},
        {"leaves", TexturePattern::Leaves, TexturePattern::Leaves, TexturePattern::Leaves, 0x7c5a3a},
        {"wool", TexturePattern::Wool, TexturePattern::Wool, TexturePattern::Wool, 0x7c5a3a},
        {"cactus", TexturePattern::Cactus, TexturePattern::Cactus, TexturePattern::Cactus, 0x7c5a3a},
    };
    for (const Case& c : cases) {
        const auto desc = DescribeBlockTexture("Block", c.Pattern, colors, 0xffd4af37);
        ASSERT_TRUE(desc.has_value()) << c.Pattern;
        EXPECT_EQ(desc->Faces[2].Pattern, c.Top) << c.Pattern;
        EXPECT_EQ(desc->Faces[0].Pattern, c.Side) << c.Pattern;
        EXPECT_EQ(desc->Faces[5].Pattern, c.Side) << c.Pattern;
        EXPECT_EQ(desc->Faces[3].Pattern, c.Bottom) << c.Pattern;
        EXPECT_EQ(desc->Faces[0].Base, c.SideBase) << c.Pattern << ": alpha dropped";
    }
    EXPECT_EQ(DescribeBlockTexture("Ore", "ore", colors, 0xffd4af37)->Faces[0].Accent, 0xd4af37u);
    // An unknown pattern name yields no description rather than a default one.
    EXPECT_FALSE(DescribeBlockTexture("Odd", "marble", colors).has_value());
}

}  // namespace
}  // namespace Engine
