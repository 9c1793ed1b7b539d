#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/CloudMap.h"
#include "engine/render/WorldStyle.h"

namespace Engine {
namespace {

TEST(CloudLayer, TheWindCarriesTheMapAndItWrapsOnItsTile) {
    CloudLayer clouds;
    clouds.TileSize = 1000.0f;
    clouds.Wind = {2.0f, -1.0f};
    const glm::vec2 start = clouds.MapOrigin({100.0, 200.0}, 0.0);
    EXPECT_NEAR(start.x, 0.1f, 1e-6f);
    EXPECT_NEAR(start.y, 0.2f, 1e-6f);
    // Ten seconds later the clouds have moved 20 units along x and -10 along z,
    // so the camera stands that much further back on the map.
    const glm::vec2 later = clouds.MapOrigin({100.0, 200.0}, 10.0);
    EXPECT_NEAR(later.x, 0.08f, 1e-6f);
    EXPECT_NEAR(later.y, 0.21f, 1e-6f);
    // Far from the origin and after hours of play the drift stays exact and on the tile.
    const glm::vec2 far = clouds.MapOrigin({1.0e6 + 100.0, -3.0e6 + 200.0}, 36000.0 + 10.0);
    EXPECT_NEAR(far.x, 0.08f, 1e-5f);
    EXPECT_NEAR(far.y, 0.21f, 1e-5f);
    for (const glm::vec2 p : {start, later, far}) {
        EXPECT_GE(std::min(p.x, p.y), 0.0f);
        EXPECT_LT(std::max(p.x, p.y), 1.0f);
    }
}

TEST(CloudMap, TheDensityMapTilesWithoutASeamAndUsesTheWholeRange) {
    const int size = 128;
    const std::vector<std::uint8_t> map = DrawCloudMap(size, 7u);
    ASSERT_EQ(map.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(*std::min_element(map.begin(), map.end()), 0);
    EXPECT_EQ(*std::max_element(map.begin(), map.end()), 255);
    const auto at = [&](int x, int y) { return static_cast<int>(map[static_cast<std::size_t>(y * size + x)]); };
    // Across the wrap the map changes no more than between neighbours inside it.
    int inside = 0, across = 0;
    for (int i = 0; i < size; ++i) {
        inside = std::max({inside, std::abs(at(size / 2, i) - at(size / 2 + 1, i)), std::abs(at(i, size / 2) - at(i, size / 2 + 1))});
        across = std::max({across, std::abs(at(size - 1, i) - at(0, i)), std::abs(at(i, size - 1) - at(i, 0))});
    }
    EXPECT_LE(across, std::max(inside * 2, 12));
    EXPECT_EQ(DrawCloudMap(size, 7u), map) << "the same sky every run";
    EXPECT_NE(DrawCloudMap(size, 8u), map);
    EXPECT_TRUE(DrawCloudMap(0, 7u).empty());
}

}  // namespace
}  // namespace Engine
