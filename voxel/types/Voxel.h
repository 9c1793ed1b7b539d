#pragma once
#include <cstdint>

namespace Voxel {

using VoxelTypeId = std::uint16_t;
inline constexpr VoxelTypeId EmptyType = 0;

inline constexpr std::uint8_t OpacitySolid = 15;
inline constexpr std::uint8_t OpacityWater = 2;
inline constexpr std::uint8_t WaterLevelMask = 0x0F;  // low four bits of Flags
inline constexpr std::uint8_t WaterLevelFull = 15;

// Colour as 0xAABBGGRR, the byte order the renderer's vertices use.
using Color32 = std::uint32_t;
inline constexpr Color32 White = 0xFFFFFFFFu;

constexpr Color32 MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return static_cast<Color32>(r) | (static_cast<Color32>(g) << 8) | (static_cast<Color32>(b) << 16) |
           (static_cast<Color32>(a) << 24);
}

// One cell of a chunk: 8 bytes.
struct VoxelCell {
    VoxelTypeId Type = EmptyType;  // index into the type registry, 0 = empty
    std::uint8_t Opacity = 0;      // 15 solid, 2 water, 0 empty
    std::uint8_t Flags = 0;        // low nibble: water level 0..15; high nibble: rotation (quarter turns)
    Color32 Tint = White;

    [[nodiscard]] bool IsEmpty() const { return Type == EmptyType; }
    [[nodiscard]] bool HasContent() const { return Type != EmptyType; }
    [[nodiscard]] std::uint8_t WaterLevel() const { return Flags & WaterLevelMask; }
    void SetWaterLevel(std::uint8_t level) {
        Flags = static_cast<std::uint8_t>((Flags & ~WaterLevelMask) | (level & WaterLevelMask));
    }
    [[nodiscard]] std::uint8_t Rotation() const { return static_cast<std::uint8_t>(Flags >> 4) & 3; }
    void SetRotation(std::uint8_t quarterTurns) {
        Flags = static_cast<std::uint8_t>((Flags & WaterLevelMask) | ((quarterTurns & 3) << 4));
    }
    friend bool operator==(const VoxelCell&, const VoxelCell&) = default;
};
static_assert(sizeof(VoxelCell) == 8);

inline constexpr VoxelCell EmptyCell{};

}  // namespace Voxel
