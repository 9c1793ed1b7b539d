#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The faces of a unit cube as the world meshes use them, in
// VoxelVertex::normal order: +x, -x, +y, -y, +z, -z.
namespace Engine::CubeFaces {

inline constexpr std::size_t Count = 6;

// Outward normal of each face, which is also the step to the cell behind it.
inline constexpr std::array<std::array<int, 3>, Count> Normal{
    {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

// Corners of each face of the cube [0, 1]³; (v1 - v0) × (v2 - v0) points out
// of the cube, so the triangles of QuadIndices wind clockwise seen from
// outside in the left-handed world.
inline constexpr std::array<std::array<std::array<int, 3>, 4>, Count> Corners{{
    {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}},
    {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}},
    {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
}};

// Texture coordinates of the four corners; v runs up a side face.
inline constexpr std::array<std::array<float, 2>, 4> CornerUV{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

// A face's two triangles over its four corners.
inline constexpr std::array<std::uint32_t, 6> QuadIndices{0, 1, 2, 0, 2, 3};

}  // namespace Engine::CubeFaces
