#pragma once
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "game/world/WorldContent.h"

namespace Brickvale {

constexpr int kChunkSize = 16;
constexpr int kChunkLayer = kChunkSize * kChunkSize;               // 256 voxels per layer
constexpr int kChunkVolume = kChunkLayer * kChunkSize;             // 4096
constexpr int kOpacitySolid = 15;
constexpr int kOpacityWater = 2;

struct Voxel {
    VoxelTypeIndex Type = 0;
    std::uint8_t Opacity = 0;
    std::uint8_t Flags = 0;  // water height 0..15 for water
};

// 16³ voxels around Center; index x + 16·z + 256·y.
struct TerrainChunk {
    glm::ivec3 Center{0, 8, 0};
    std::array<Voxel, kChunkVolume> Voxels{};
    bool AboveSurface = false;

    [[nodiscard]] int Bottom() const { return Center.y - kChunkSize / 2; }
    static constexpr int Index(int x, int y, int z) { return x + kChunkSize * z + kChunkLayer * y; }
};

// What the world knows of one map column.
struct ColumnRecord {
    int GroundLevel = 0;
    float Moisture = 0.0f;
    const BiomeData* Biome = nullptr;
};

}  // namespace Brickvale
