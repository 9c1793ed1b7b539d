#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/game/world/TerrainTestWorld.h"

namespace Brickvale {
namespace {

constexpr std::int32_t kSeed = 1234;

std::filesystem::path GoldenFile() { return std::filesystem::path(__FILE__).parent_path() / "golden_chunks_seed1234.txt"; }

// FNV-1a over every field of every cell and the above-surface flag.
std::uint64_t Digest(const Voxel::VoxelChunk& chunk) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            h ^= (v >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (int i = 0; i < Voxel::ChunkVolume; ++i) {
        const Voxel::VoxelCell& c = chunk.Get(i);
        mix(c.Type, 2);
        mix(c.Opacity, 1);
        mix(c.Flags, 1);
        mix(c.Tint, 4);
    }
    mix(chunk.IsAboveSurface() ? 1 : 0, 1);
    return h;
}

// Every cell of the chunks of the shipped landscape for one seed: sea, shore,
// hills with trees, the deep ground with its ore and the bedrock floor, and
// the sky above, generated in a fixed order. When the landscape changes on
// purpose, rerun with BRICKVALE_UPDATE_GOLDEN=1 and commit the file.
TEST(GoldenChunks, TheShippedLandscapeKeepsEveryCell) {
    Testing::TerrainTestWorld earth({}, kSeed);
    earth.Initialize();
    std::ostringstream actual;
    const int columns[][2] = {{-40, -40}, {-24, -40}, {-8, -40}, {8, -40}, {-40, -8}, {-8, -8},
                              {24, 8},    {40, 40},   {56, 40},  {200, -120}, {-3000, 5000}};
    for (const auto& column : columns)
        for (int cy = -8; cy <= 120; cy += 16) {
            const Voxel::VoxelChunk& chunk = earth.Chunk(cy, column[0], column[1]);
            actual << column[0] << " " << cy << " " << column[1] << " " << std::hex << Digest(chunk) << std::dec << "\n";
        }
    if (std::getenv("BRICKVALE_UPDATE_GOLDEN")) {
        std::ofstream(GoldenFile()) << actual.str();
        GTEST_SKIP() << "wrote " << GoldenFile().filename();
    }
    std::ifstream in(GoldenFile());
    ASSERT_TRUE(in) << "missing " << GoldenFile();
    std::istringstream got(actual.str());
    std::string wantLine, gotLine;
    while (std::getline(in, wantLine)) {
        ASSERT_TRUE(std::getline(got, gotLine)) << "fewer chunks than the golden file";
        EXPECT_EQ(gotLine, wantLine) << "cells changed in chunk (x y z digest)";
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "more chunks than the golden file";
}

}  // namespace
}  // namespace Brickvale
