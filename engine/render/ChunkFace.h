#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/VoxelVertex.h"

namespace Engine {

// What one face (or a run of equal faces merged into one quad) of a world
// mesh says before it is packed.
struct FaceFields {
    int x = 0, y = 0, z = 0;  // the quad's lowest cell, 0..127 (region-relative once uploaded)
    int width = 1;            // cells along the face's first tangent axis, 1..16
    int height = 1;           // cells along its second tangent axis, 1..16
    int direction = 0;        // CubeFaces order 0..5; 6 and 7: the two diagonals of a crossed plant
    std::array<std::uint8_t, 4> ao{3, 3, 3, 3};  // per corner, 0 dark .. 3 open
    bool flip = false;                           // split along the other diagonal
    int skyLight = 15, blockLight = 0;           // 0..15
    int waterLevel = 0;                          // 0..15
    int flags = 0;                               // bit 0 outline voxel, bit 1 sways
    std::uint32_t tint = 0xFFFFFFFFu;            // 0xAABBGGRR
    std::uint16_t layer = 0;                     // texture-array layer
    int bottom = 0, top = 30;                    // filled part of the cell in 30ths (slabs, water)
};

// One packed face of a chunk mesh, 16 bytes: the vertex shader turns it
// into the quad's four corners (vertex pulling), so a face costs 16 bytes
// instead of four vertices and six indices.
//   word 0: x 7 | y 7 | z 7 | width-1 4 | height-1 4 | direction 3
//   word 1: ao 4x2 | flip 1 | sky 4 | block 4 | water level 4 | flags 2
//   word 2: tint
//   word 3: layer 16 | bottom 5 | top 5
struct ChunkFace {
    std::array<std::uint32_t, 4> words{};
    friend bool operator==(const ChunkFace&, const ChunkFace&) = default;
};
static_assert(sizeof(ChunkFace) == 16);

inline constexpr int kFaceTextureWidth = 1024;  // faces per row of the face texture

ChunkFace PackFace(const FaceFields& f);
FaceFields UnpackFace(const ChunkFace& face);
// The same face moved by whole cells (into region coordinates); the moved
// position must stay within 0..127 on every axis.
ChunkFace MovedFace(const ChunkFace& face, int dx, int dy, int dz);

// The four corners of the quad as the vertex shader makes them, in the order
// the shared index pattern (0 1 2, 0 2 3) draws them.
std::array<VoxelVertex, 4> FaceCorners(const ChunkFace& face);
// Every face split back into single-cell faces with their own vertices and
// indices: what is drawn, one cell at a time.
MeshData ExpandToCellFaces(std::span<const ChunkFace> faces);

// The faces of one pass of a chunk.
struct FaceMesh {
    std::vector<ChunkFace> faces;
    bool Empty() const { return faces.empty(); }
};

}  // namespace Engine
