#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "voxel/meshing/ChunkMesh.h"
#include "voxel/storage/ChunkVoxels.h"
#include "voxel/types/VoxelTypeRegistry.h"

namespace Voxel {

// What the mesher needs of each type, packed for the inner loop.
struct MeshTypeInfo {
    Engine::MeshPass pass = Engine::MeshPass::Opaque;
    bool occludes = false;  // hides neighbours' faces and darkens corners
    bool water = false;
    bool plant = false;
    bool outline = false;
    bool sways = false;
    bool invisible = false;
    float bottom = 0.0f, top = 1.0f;  // filled part of the cell (half slabs)
    std::uint8_t emission = 0;
    Color32 tint = White;
    std::array<std::uint16_t, FaceCount> textures{};
};

class MeshTypeTable {
public:
    explicit MeshTypeTable(const VoxelTypeRegistry& registry);
    [[nodiscard]] const MeshTypeInfo& Get(VoxelTypeId id) const {
        return id < _types.size() ? _types[id] : _types.front();
    }
    [[nodiscard]] const std::vector<MeshTypeInfo>& All() const { return _types; }
    // Per type, the bits the inner loop tests.
    // Wet: water, or (set per cell) a plant holding a water level; Visible: drawn at all.
    enum Bits : std::uint8_t { Occludes = 1, Water = 2, Outline = 4, Emits = 8, Plant = 16, Hidden = 32, Wet = 64, Visible = 128 };
    [[nodiscard]] const std::vector<std::uint8_t>& Flags() const { return _flags; }
    // How water looks in a plant cell that stands in water: the first water type.
    [[nodiscard]] const MeshTypeInfo& WaterLook() const { return _types[_waterLook]; }

private:
    std::vector<MeshTypeInfo> _types;
    std::size_t _waterLook = 0;
    std::vector<std::uint8_t> _flags;
};

// A chunk and its 26 neighbours, as read-only snapshots (null = empty).
struct MeshInput {
    ChunkKey key{};
    std::array<ChunkVoxelsView, 27> chunks;  // index (dx+1) + 3·(dy+1) + 9·(dz+1)
    static constexpr int CentreSlot = 13;
    static constexpr int Slot(int dx, int dy, int dz) { return (dx + 1) + 3 * (dy + 1) + 9 * (dz + 1); }
};

// Builds the meshes of a chunk: faces hidden by neighbours (across chunk
// borders too) are culled (half slabs hide nothing); plants standing in water
// get the water drawn around them; corners get ambient occlusion; faces carry sky
// and block light; opaque, cut-out, plant, water and outline voxels go to
// their own passes. Thread-safe (one mesher per thread: it keeps scratch).
class ChunkMesher {
public:
    explicit ChunkMesher(std::shared_ptr<const MeshTypeTable> types) : _types(std::move(types)) {}
    ChunkMesh Build(const MeshInput& input);

    static constexpr int P = 18;  // padded edge
    static constexpr int PaddedVolume = P * P * P;

private:
    void Gather(const MeshInput& input);
    void ComputeSky();
    void ComputeBlockLight();
    std::uint8_t SkyAt(int px, int py, int pz) const;

    std::shared_ptr<const MeshTypeTable> _types;
    std::array<VoxelTypeId, PaddedVolume> _type{};
    std::array<std::uint8_t, PaddedVolume> _cellBits{};  // the type's bits per padded cell, Wet set per cell
    std::array<std::uint32_t, P * P> _occRow{};      // per padded row (z + P·y): bit x set when the cell occludes
    std::array<std::uint32_t, P * P> _waterRow{};    // per padded row: bit x set for water
    std::array<std::uint32_t, P * P> _wetRow{};      // water, or a plant holding a water level
    std::array<std::uint32_t, P * P> _fullRow{};     // per padded row: bit x set when the cell has content
    std::array<std::int8_t, P * P> _columnTop{};  // highest occluding padded y per column, -1 none
    std::array<std::uint8_t, PaddedVolume> _blockLight{};
    bool _hasBlockLight = false;
    std::uint8_t _allBits = 0;  // OR of every padded cell's bits
    // Visible faces per pass (padded cell << 3 | face), kept between chunks for their capacity.
    std::array<std::vector<std::uint32_t>, static_cast<std::size_t>(Engine::MeshPass::Count)> _faces;
};

}  // namespace Voxel
