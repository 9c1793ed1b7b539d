/*
 * Draws three building models to 96 by 96 PNG files, reads each file back and judges the picture
 * by its pixels. One pass over the nearly opaque pixels gathers their number, their bounding box
 * and how many lie near each expected colour. The checks after the pass use those totals for size,
 * margins and colours.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "game/state/BuildingModelText.h"
#include "tests/gl/PngImage.h"
#include "tests/support/TempDir.h"
#include "tools/model/IconRenderer.h"

namespace Brickvale {
namespace {

// Adds up the differences of the three channels: (200, 60, 50) against (150, 40, 35) gives 50 + 20
// + 15 = 85, which is within 90.
bool Near(glm::ivec3 pixel, glm::ivec3 colour, int tolerance) {
    return std::abs(pixel.r - colour.r) + std::abs(pixel.g - colour.g) + std::abs(pixel.b - colour.b) <= tolerance;
}

// Each building's icon shows it whole on a clear background, in the colours
// of its blocks: the lighthouse's red and white bands, the castle's blue
// roofs on grey stone, the pyramid's sandstone.
TEST(BuildingIcon, AModelIsDrawnWholeInItsBlocksColours) {
    Testing::TempDir dir;
    ModelTool::IconRenderer renderer(96);
    const struct {
        const char* model;
        std::vector<glm::ivec3> colours;
    } cases[] = {
        {"lighthouse", {{150, 40, 35}, {220, 220, 220}}},
        {"castle", {{40, 60, 130}, {110, 110, 110}}},
        {"pyramid", {{190, 170, 110}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const auto png = dir.Path() / (std::string(c.model) + ".png");
        std::string error;
        const ModelDefinition model = LoadModelFile(Engine::ContentFolder() / "buildings" / (std::string(c.model) + ".txt"));
        ASSERT_TRUE(renderer.Render(model, png, error)) << error;
        const Testing::PngImage image = Testing::LoadPng(png);
        ASSERT_EQ(image.width, 96);
        ASSERT_EQ(image.height, 96);

        int opaque = 0;
        // The bounds start inside out, so the first opaque pixel sets all four. With no such pixel
        // bottom - top is -97 and the span check fails.
        int top = image.height, bottom = -1, left = image.width, right = -1;
        std::vector<int> found(c.colours.size(), 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // The width and height asserts above make 96 the real row length and keep an
                // unreadable file, which loads with width 0, from being indexed.
                const std::size_t i = (static_cast<std::size_t>(y) * 96 + static_cast<std::size_t>(x)) * 4;
                if (image.rgba[i + 3] < 250) continue;
                ++opaque;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
                // A pixel may count for two colours: (75, 85, 120) is 70 away from both the
                // castle's blue and its grey.
                for (std::size_t k = 0; k < c.colours.size(); ++k) found[k] += Near(image.At(x, y), c.colours[k], 90);
            }
        EXPECT_EQ(image.rgba[3], 0) << "the corner is see-through";
        EXPECT_GT(opaque, 96 * 96 / 10) << "the building fills a good part of the icon, even a slim tower";
        // Whole and centred: it touches no edge, and spans most of the icon one way.
        EXPECT_GT(top, 0);
        EXPECT_GT(left, 0);
        EXPECT_LT(bottom, 95);
        EXPECT_LT(right, 95);
        EXPECT_GT(std::max(bottom - top, right - left), 96 * 3 / 4);
        for (std::size_t k = 0; k < c.colours.size(); ++k) EXPECT_GT(found[k], 20) << "colour " << k;
    }
}

}  // namespace
}  // namespace Brickvale
