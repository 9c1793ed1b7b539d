#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/CubeFaces.h"
#include "voxel/types/Voxel.h"

namespace Voxel {

// How a type is drawn. The numbers are the game's: it compares render types
// by value (2 water, 3 crossed plants).
enum class RenderType : std::uint8_t {
    Opaque = 0,       // full cube, hides its neighbours' faces
    Cutout = 1,       // full cube with transparent texels or translucent colour (glass, leaves)
    Water = 2,        // liquid with a level
    CrossedPlant = 3,  // two crossed quads (grass tufts, flowers)
    Invisible = 4      // never drawn and never solid (cave air)
};

// The part of its cell a block fills. Partial blocks hide no neighbour's face.
enum class VoxelShape : std::uint8_t {
    Full = 0,
    HalfBottom,  // lower half slab
    HalfTop      // upper half slab
};

// The faces in Engine::CubeFaces order.
enum class Face : std::uint8_t { PosX = 0, NegX, PosY, NegY, PosZ, NegZ };
inline constexpr int FaceCount = static_cast<int>(Engine::CubeFaces::Count);

// A registered voxel type. Types are registered by name while the world
// initialises and are immutable afterwards, so worker threads read them freely.
struct VoxelType {
    std::string Name;
    VoxelTypeId Index = EmptyType;  // set by the registry

    Voxel::RenderType RenderType = Voxel::RenderType::Opaque;
    VoxelShape Shape = VoxelShape::Full;
    std::uint8_t Opacity = OpacitySolid;
    std::array<std::uint16_t, FaceCount> Textures{};  // texture-array layer per face (Face order)
    Color32 TintColor = White;
    int Hardness = 100;            // hit points; 0 = breaks at the first hit
    std::uint8_t LightEmission = 0;  // block light 0..15
    std::uint8_t WaterHeight = WaterLevelFull;  // level written into flags by the terrain painter

    // Sounds are clip names the audio layer resolves.
    std::vector<std::string> footfalls;
    std::string jumpSound;
    std::string landingSound;
    std::string useSound;
    glm::vec4 diveColor{0.1f, 0.3f, 0.6f, 0.6f};

    // The game's fields.
    bool ForAutoBuilding = false;                 // outline voxel of a building under construction
    VoxelTypeId ReplacementType = EmptyType;      // the real block that fills an outline voxel
    bool IsBedrock = false;                       // never overwritten or broken
    bool IsVegetation = false;
    VoxelTypeId promotesTo = EmptyType;           // e.g. a half slab grows into a full block
    bool allowUpsideDownVoxel = false;
    VoxelTypeId upsideDownVoxel = EmptyType;
    bool isUpsideDown = false;

    [[nodiscard]] bool IsWater() const { return RenderType == Voxel::RenderType::Water; }
    [[nodiscard]] bool IsPlant() const { return RenderType == Voxel::RenderType::CrossedPlant; }
    [[nodiscard]] bool IsInvisible() const { return RenderType == Voxel::RenderType::Invisible; }
    // Blocks movement: everything but water, plants, invisible cells and outline voxels.
    [[nodiscard]] bool IsSolid() const {
        return Index != EmptyType && !IsWater() && !IsPlant() && !IsInvisible() && !ForAutoBuilding;
    }
    // Hides a neighbour's face completely.
    [[nodiscard]] bool Occludes() const {
        return RenderType == Voxel::RenderType::Opaque && Shape == VoxelShape::Full && !ForAutoBuilding;
    }
    // Bottom and top of the filled part of the cell, in cell units.
    [[nodiscard]] float ShapeBottom() const { return Shape == VoxelShape::HalfTop ? 0.5f : 0.0f; }
    [[nodiscard]] float ShapeTop() const { return Shape == VoxelShape::HalfBottom ? 0.5f : 1.0f; }
};

inline constexpr const char* OutlineSuffix = " Trans";

}  // namespace Voxel
