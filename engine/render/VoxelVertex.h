#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// One vertex of a world mesh as the voxel mesher writes it and the renderer
// uploads it: 32 bytes.
struct VoxelVertex {
    float x, y, z;            // position relative to the mesh origin
    float u, v;               // within the layer, 0..1 per block face (may repeat); v runs up a side face
    std::uint16_t layer;      // texture-array layer
    std::uint8_t normal;      // face: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z; 6 for crossed plants
    std::uint8_t ao;          // ambient occlusion 0 (dark) .. 3 (open)
    std::uint32_t tint;       // 0xAABBGGRR; alpha < 255 for translucent surfaces
    std::uint8_t skyLight;    // 0..15
    std::uint8_t blockLight;  // 0..15
    std::uint8_t waterLevel;  // 0..15 for water surfaces, else 0
    std::uint8_t flags;       // bit 0: outline voxel, bit 1: sways (plants, leaves)
};
static_assert(sizeof(VoxelVertex) == 32);

// The passes a chunk is drawn in.
enum class MeshPass : std::uint8_t { Opaque, Cutout, Plants, Water, Outline, Count };

struct MeshData {
    std::vector<VoxelVertex> vertices;
    std::vector<std::uint32_t> indices;
    bool Empty() const { return indices.empty(); }
};

}  // namespace Engine
