#pragma once
#include <array>
#include <cstdint>

#include "engine/render/CubeFaces.h"
#include "voxel/meshing/ChunkMesher.h"

// Fixed geometry of a cube's faces in the mesher's padded 18³ grid
// (index x + 18·z + 324·y), worked out at compile time.
namespace Voxel::FaceTables {

inline constexpr int P = ChunkMesher::P;
inline constexpr int PP = P * P;

// Face order: +x, -x, +y, -y, +z, -z.
using Engine::CubeFaces::CornerUV;
using Engine::CubeFaces::Corners;
using Engine::CubeFaces::Normal;

constexpr int Step(int dx, int dy, int dz) {
    return dx + P * dz + PP * dy;
}
constexpr std::array<int, 6> MakeFaceSteps() {
    std::array<int, 6> out{};
    for (std::size_t f = 0; f < 6; ++f) out[f] = Step(Normal[f][0], Normal[f][1], Normal[f][2]);
    return out;
}
// Neighbour step per face in the padded grid.
inline constexpr auto FaceStep = MakeFaceSteps();

// A corner's offsets as floats, for writing vertices.
struct CornerOffset {
    float x, z;
    bool up;  // at the top of the face (y = 1 on side faces)
};
constexpr std::array<std::array<CornerOffset, 4>, 6> MakeCornerOffsets() {
    std::array<std::array<CornerOffset, 4>, 6> out{};
    for (std::size_t f = 0; f < 6; ++f)
        for (std::size_t c = 0; c < 4; ++c)
            out[f][c] = {static_cast<float>(Corners[f][c][0]), static_cast<float>(Corners[f][c][2]),
                         Corners[f][c][1] != 0};
    return out;
}
inline constexpr auto CornerOffsets = MakeCornerOffsets();

// Ambient occlusion. A face's corner is shaded by the two cells beside it and
// the one diagonal to it, in the layer of cells in front of the face. Those
// eight cells are read into one byte (bit k for Ring[face][k]); Shading
// turns the byte into the four corners' levels at once.
// The eight cells around the front cell, as (a, b) along the face's two tangent axes.
inline constexpr std::array<std::array<int, 2>, 8> RingAB{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
constexpr int RingIndex(int a, int b) {
    for (int k = 0; k < 8; ++k)
        if (RingAB[static_cast<std::size_t>(k)][0] == a && RingAB[static_cast<std::size_t>(k)][1] == b) return k;
    return -1;
}
constexpr std::array<int, 2> Tangents(int face) {
    const int axis = face / 2;
    std::array<int, 2> t{};
    int n = 0;
    for (int a = 0; a < 3; ++a)
        if (a != axis) t[static_cast<std::size_t>(n++)] = a;
    return t;
}
constexpr int AxisStep(int axis, int amount) {
    return axis == 0 ? Step(amount, 0, 0) : axis == 1 ? Step(0, amount, 0) : Step(0, 0, amount);
}
constexpr std::array<std::array<int, 8>, 6> MakeRing() {
    std::array<std::array<int, 8>, 6> ring{};
    for (int f = 0; f < 6; ++f) {
        const auto t = Tangents(f);
        for (std::size_t k = 0; k < 8; ++k)
            ring[static_cast<std::size_t>(f)][k] = AxisStep(t[0], RingAB[k][0]) + AxisStep(t[1], RingAB[k][1]);
    }
    return ring;
}
// Padded steps from the front cell to the eight cells of its ring.
inline constexpr auto Ring = MakeRing();

// The ring of a whole padded row of faces at once: ring cell k of the face
// at padded x lies in row `rowStep` from the face's row (row = z + P·y),
// at x + dx.
struct RingRow {
    int rowStep;
    int dx;
};
constexpr std::array<std::array<RingRow, 8>, 6> MakeRingRows() {
    std::array<std::array<RingRow, 8>, 6> out{};
    for (int f = 0; f < 6; ++f) {
        const auto t = Tangents(f);
        for (std::size_t k = 0; k < 8; ++k) {
            int off[3] = {Normal[static_cast<std::size_t>(f)][0], Normal[static_cast<std::size_t>(f)][1],
                          Normal[static_cast<std::size_t>(f)][2]};
            off[t[0]] += RingAB[k][0];
            off[t[1]] += RingAB[k][1];
            out[static_cast<std::size_t>(f)][k] = {off[2] + P * off[1], off[0]};
        }
    }
    return out;
}
inline constexpr auto RingRows = MakeRingRows();

// The ring bits that shade each corner of each face: the side along the
// first tangent, the side along the second, and the diagonal between them.
constexpr std::array<std::array<std::array<int, 3>, 4>, 6> MakeCornerRing() {
    std::array<std::array<std::array<int, 3>, 4>, 6> out{};
    for (int f = 0; f < 6; ++f) {
        const auto t = Tangents(f);
        for (std::size_t c = 0; c < 4; ++c) {
            const auto& corner = Corners[static_cast<std::size_t>(f)][c];
            const int a = corner[static_cast<std::size_t>(t[0])] ? 1 : -1;
            const int b = corner[static_cast<std::size_t>(t[1])] ? 1 : -1;
            out[static_cast<std::size_t>(f)][c] = {RingIndex(a, 0), RingIndex(0, b), RingIndex(a, b)};
        }
    }
    return out;
}
inline constexpr auto CornerRing = MakeCornerRing();

// Per face and ring byte: corner c's level (0 dark .. 3 open) in bits 2c..2c+1,
// and bit 8 set when the quad is better split along its other diagonal.
constexpr std::array<std::array<std::uint16_t, 256>, 6> MakeShading() {
    std::array<std::array<std::uint16_t, 256>, 6> out{};
    for (std::size_t f = 0; f < 6; ++f) {
        for (int mask = 0; mask < 256; ++mask) {
            int ao[4]{};
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& bits = CornerRing[f][c];
                const int s1 = (mask >> bits[0]) & 1;
                const int s2 = (mask >> bits[1]) & 1;
                const int cn = (mask >> bits[2]) & 1;
                ao[c] = (s1 & s2) ? 0 : 3 - (s1 + s2 + cn);
            }
            // Split along the brighter diagonal so the shading interpolates evenly.
            const bool flip = ao[0] + ao[2] < ao[1] + ao[3];
            out[f][static_cast<std::size_t>(mask)] =
                static_cast<std::uint16_t>(ao[0] | (ao[1] << 2) | (ao[2] << 4) | (ao[3] << 6) | (flip ? 256 : 0));
        }
    }
    return out;
}
inline constexpr auto Shading = MakeShading();

}  // namespace Voxel::FaceTables
