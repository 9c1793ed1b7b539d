#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/game/world/TerrainTestWorld.h"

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
    Testing::TerrainTestWorld earth({}, kSeed);
    earth.Initialize();

    std::ostringstream actual;
    for (int z = 0; z < kSize; ++z) {
        for (int x = 0; x < kSize; ++x) actual << (x ? " " : "") << earth.world->GetHeightMapInfo(kOriginX + x, kOriginZ + z).groundLevel;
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

// A chunk's columns are computed in one pass over the whole block: they must
// land on the same heights as the columns asked for one by one.
TEST(GoldenHeights, ChunkBlocksOfColumnsKeepTheHeights) {
    Testing::TerrainTestWorld earth({}, kSeed);
    earth.Initialize();
    std::ifstream in(GoldenFile());
    ASSERT_TRUE(in) << "missing " << GoldenFile();
    std::vector<int> golden;
    for (int h = 0; in >> h;) golden.push_back(h);
    ASSERT_EQ(golden.size(), std::size_t{kSize * kSize});
    static_assert(kOriginX % Voxel::ChunkSize == 0 && kOriginZ % Voxel::ChunkSize == 0);
    std::array<Voxel::HeightMapInfo, Voxel::ColumnsPerChunk> block;
    for (int bz = 0; bz < kSize; bz += Voxel::ChunkSize)
        for (int bx = 0; bx < kSize; bx += Voxel::ChunkSize) {
            earth.world->GetHeightMapInfo(kOriginX + bx, kOriginZ + bz, block);
            for (int i = 0; i < Voxel::ColumnsPerChunk; ++i) {
                const int x = bx + i % Voxel::ChunkSize, z = bz + i / Voxel::ChunkSize;
                ASSERT_EQ(block[static_cast<std::size_t>(i)].groundLevel, golden[static_cast<std::size_t>(x + kSize * z)])
                    << "column " << kOriginX + x << ", " << kOriginZ + z;
            }
        }
}

}  // namespace
}  // namespace Brickvale
