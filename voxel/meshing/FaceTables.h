#pragma once
#include <array>
#include <cstdint>

#include "engine/render/CubeFaces.h"
#include "voxel/meshing/ChunkMesher.h"

// Fixed geometry of a cube's faces for the mesher, worked out at compile time.
namespace Voxel::FaceTables {

inline constexpr int P = ChunkMesher::P;
inline constexpr int PP = P * P;

// Face order: +x, -x, +y, -y, +z, -z.
using Engine::CubeFaces::Corners;
using Engine::CubeFaces::Normal;

// The two axes a face spans, in the order a merged quad's width and height
// run: (y, z) for x faces, (x, z) for y faces, (x, y) for z faces.
constexpr std::array<int, 2> Tangents(int face) {
    const int axis = face / 2;
    std::array<int, 2> t{};
    int n = 0;
    for (int a = 0; a < 3; ++a)
        if (a != axis) t[static_cast<std::size_t>(n++)] = a;
    return t;
}

// Ambient occlusion. A face's corner is shaded by the two cells beside it and
// the one diagonal to it, in the layer of cells in front of the face. The
// 3 × 3 cells of that layer around the front cell are read into nine bits,
// bit (a + 1) + 3·(b + 1) for the cell at (a, b) along the face's two
// tangents (the front cell itself, bit 4, is ignored); Shading turns them
// into the four corners' levels at once.
constexpr int NeighbourBit(int a, int b) {
    return (a + 1) + 3 * (b + 1);
}

// The bits that shade each corner of each face: the side along the first
// tangent, the side along the second, and the diagonal between them.
constexpr std::array<std::array<std::array<int, 3>, 4>, 6> MakeCornerBits() {
    std::array<std::array<std::array<int, 3>, 4>, 6> out{};
    for (int f = 0; f < 6; ++f) {
        const auto t = Tangents(f);
        for (std::size_t c = 0; c < 4; ++c) {
            const auto& corner = Corners[static_cast<std::size_t>(f)][c];
            const int a = corner[static_cast<std::size_t>(t[0])] ? 1 : -1;
            const int b = corner[static_cast<std::size_t>(t[1])] ? 1 : -1;
            out[static_cast<std::size_t>(f)][c] = {NeighbourBit(a, 0), NeighbourBit(0, b), NeighbourBit(a, b)};
        }
    }
    return out;
}
inline constexpr auto CornerBits = MakeCornerBits();

// A merged quad interpolates its corners' AO over all its cells, so it may
// only stretch along an axis its cells' shading is flat on: bit 0 when the
// four levels do not change along the first tangent, bit 1 along the second.
constexpr unsigned FlatAxes(std::size_t face, const int (&ao)[4]) {
    const auto t = Tangents(static_cast<int>(face));
    int level[2][2]{};  // by tangent coordinates (0 or 1)
    for (std::size_t c = 0; c < 4; ++c) {
        const auto& corner = Corners[face][c];
        level[corner[static_cast<std::size_t>(t[0])]][corner[static_cast<std::size_t>(t[1])]] = ao[c];
    }
    const bool flatA = level[0][0] == level[1][0] && level[0][1] == level[1][1];
    const bool flatB = level[0][0] == level[0][1] && level[1][0] == level[1][1];
    return (flatA ? 1u : 0u) | (flatB ? 2u : 0u);
}

// Per face and nine neighbourhood bits: corner c's level (0 dark .. 3 open)
// in bits 2c..2c+1, bit 8 set when the quad is better split along its other
// diagonal, and the flat axes from bit FlatShift on.
inline constexpr unsigned FlatShift = 9;
constexpr std::array<std::array<std::uint16_t, 512>, 6> MakeShading() {
    std::array<std::array<std::uint16_t, 512>, 6> out{};
    for (std::size_t f = 0; f < 6; ++f) {
        for (int mask = 0; mask < 512; ++mask) {
            int ao[4]{};
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& bits = CornerBits[f][c];
                const int s1 = (mask >> bits[0]) & 1;
                const int s2 = (mask >> bits[1]) & 1;
                const int cn = (mask >> bits[2]) & 1;
                ao[c] = (s1 & s2) ? 0 : 3 - (s1 + s2 + cn);
            }
            // Split along the brighter diagonal so the shading interpolates evenly.
            const bool flip = ao[0] + ao[2] < ao[1] + ao[3];
            out[f][static_cast<std::size_t>(mask)] = static_cast<std::uint16_t>(
                ao[0] | (ao[1] << 2) | (ao[2] << 4) | (ao[3] << 6) | (flip ? 256 : 0) | FlatAxes(f, ao) << FlatShift);
        }
    }
    return out;
}
inline constexpr auto Shading = MakeShading();

}  // namespace Voxel::FaceTables
