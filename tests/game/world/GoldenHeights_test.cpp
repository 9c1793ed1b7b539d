#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/world/ContentTerrainWorld.h"

namespace Brickvale {
namespace {

constexpr int kSize = 64;
constexpr int kOriginX = -32;
constexpr int kOriginZ = -32;
constexpr std::int32_t kSeed = 1234;

std::filesystem::path GoldenFile() { return std::filesystem::path(__FILE__).parent_path() / "golden_heights_seed1234.txt"; }

// Ground levels of the shipped landscape for one seed. When the landscape
// changes on purpose, rerun with BRICKVALE_UPDATE_GOLDEN=1 and commit the file.
TEST(GoldenHeights, TheShippedLandscapeKeepsItsHeights) {
    WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    content.Settings.Seed = kSeed;
    EarthTerrain terrain;
    terrain.Configure(content);
    ContentTerrainWorld world(content, terrain);
    terrain.Initialise(world);

    std::ostringstream actual;
    for (int z = 0; z < kSize; ++z) {
        for (int x = 0; x < kSize; ++x) actual << (x ? " " : "") << world.Column(kOriginX + x, kOriginZ + z).GroundLevel;
        actual << "\n";
    }
    if (std::getenv("BRICKVALE_UPDATE_GOLDEN")) {
        std::ofstream(GoldenFile()) << actual.str();
        GTEST_SKIP() << "wrote " << GoldenFile().filename();
    }
    std::ifstream in(GoldenFile());
    ASSERT_TRUE(in) << "missing " << GoldenFile();
    std::stringstream expected;
    expected << in.rdbuf();
    std::istringstream want(expected.str()), got(actual.str());
    std::string wantRow, gotRow;
    for (int z = 0; z < kSize; ++z) {
        ASSERT_TRUE(std::getline(want, wantRow)) << "golden file too short";
        std::getline(got, gotRow);
        ASSERT_EQ(gotRow, wantRow) << "heights changed in row z = " << kOriginZ + z;
    }
}

}  // namespace
}  // namespace Brickvale
