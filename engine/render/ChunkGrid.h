#pragma once

namespace Engine {

// World meshes come in cubic chunks of ChunkSize cells a side; chunk (i, j, k)
// starts at cell ChunkSize·(i, j, k). A power of two, so cells split into
// chunk and local parts by shift and mask.
inline constexpr int ChunkSize = 16;
static_assert(ChunkSize > 0 && (ChunkSize & (ChunkSize - 1)) == 0);

}  // namespace Engine
