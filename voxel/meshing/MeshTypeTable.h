#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/VoxelVertex.h"
#include "voxel/types/VoxelTypeRegistry.h"

namespace Voxel {

// What the mesher needs of each type, packed for the inner loop.
struct MeshTypeInfo {
    Engine::MeshPass pass = Engine::MeshPass::Opaque;
    bool occludes = false;  // hides neighbours' faces
    bool shades = false;    // darkens the corners of faces next to it
    bool water = false;
    bool plant = false;
    bool outline = false;
    bool sways = false;
    bool invisible = false;
    float bottom = 0.0f, top = 1.0f;  // filled part of the cell (half slabs)
    int bottom30 = 0, top30 = 30;     // the same in 30ths, as packed faces carry it
    std::uint8_t emission = 0;
    Color32 tint = White;
    std::array<std::uint16_t, FaceCount> textures{};
};

// What a type's faces say before AO and light, small enough for the face
// loop: word 3 of a packed face per direction (texture layer, bottom and top
// in 30ths) and the type's tint.
struct FaceLook {
    std::array<std::uint32_t, FaceCount> faceWords{};
    Color32 tint = White;
    bool water = false;
    bool outline = false;
    bool fillsCell = true;  // bottom 0, top 1: its side faces stack with others
    std::uint8_t unused = 0;
};

// The registry's types as the mesher reads them; built once per world, read
// by every meshing thread.
class MeshTypeTable {
public:
    explicit MeshTypeTable(const VoxelTypeRegistry& registry);
    [[nodiscard]] const MeshTypeInfo& Get(VoxelTypeId id) const {
        return id < _types.size() ? _types[id] : _types.front();
    }
    [[nodiscard]] const std::vector<MeshTypeInfo>& All() const { return _types; }
    // Per type, in registry order (an id past the end reads as type 0).
    [[nodiscard]] const std::vector<FaceLook>& Looks() const { return _looks; }
    // Per type, the bits the inner loop tests. Wet: water, or (set per cell)
    // a plant holding a water level; Visible: drawn at all.
    enum Bits : std::uint8_t {
        Occludes = 1,
        Water = 2,
        Outline = 4,
        Emits = 8,
        Plant = 16,
        Shades = 32,
        Wet = 64,
        Visible = 128
    };
    static constexpr int PlantBit = 4, ShadesBit = 5, WetBit = 6;
    // Indexed by every possible id, so the inner loop needs no bounds check.
    [[nodiscard]] const std::vector<std::uint8_t>& Flags() const { return _flags; }
    // How water looks in a plant cell that stands in water: the first water type.
    [[nodiscard]] const MeshTypeInfo& WaterLook() const { return _types[_waterLook]; }
    [[nodiscard]] std::size_t WaterLookType() const { return _waterLook; }

private:
    std::vector<MeshTypeInfo> _types;
    std::vector<FaceLook> _looks;
    std::size_t _waterLook = 0;
    std::vector<std::uint8_t> _flags;
};

}  // namespace Voxel
