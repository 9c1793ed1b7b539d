#include "voxel/binding/VoxelNavSource.h"

#include <algorithm>
#include <vector>

#include "voxel/world/VoxelWorld.h"

namespace Voxel {

// Chunk by chunk: a tile's box holds some ten thousand cells and is read
// whenever a chunk under it arrives, so each chunk is looked up once and
// each type's solidity once, not once per cell.
void VoxelNavSource::ReadSolidCells(Engine::SolidCells& out) const {
    const VoxelTypeRegistry& types = _world->Types();
    std::vector<std::uint8_t> solid(types.Count());
    for (std::size_t t = 0; t < solid.size(); ++t) solid[t] = types.Get(static_cast<VoxelTypeId>(t)).IsSolid() ? 1 : 0;

    std::fill(out.Solid.begin(), out.Solid.end(), std::uint8_t{0});
    const glm::ivec3 lo = out.Min, hi = out.Min + out.Size - 1;
    const ChunkKey first = ChunkKey::OfCell(lo), last = ChunkKey::OfCell(hi);
    for (int cy = first.Y; cy <= last.Y; ++cy)
        for (int cz = first.Z; cz <= last.Z; ++cz)
            for (int cx = first.X; cx <= last.X; ++cx) {
                const VoxelChunk* chunk = _world->GetChunk(ChunkKey{cx, cy, cz});
                if (!chunk) continue;  // not there yet: air to the mesh until it arrives
                const glm::ivec3 base = chunk->MinCell();
                const glm::ivec3 from = glm::max(lo, base), to = glm::min(hi, base + ChunkMask);
                for (int y = from.y; y <= to.y; ++y)
                    for (int z = from.z; z <= to.z; ++z) {
                        std::size_t i = static_cast<std::size_t>((from.x - lo.x) +
                                                                 out.Size.x * ((z - lo.z) + out.Size.z * (y - lo.y)));
                        for (int x = from.x; x <= to.x; ++x, ++i) {
                            const VoxelTypeId type = chunk->Get(x - base.x, y - base.y, z - base.z).Type;
                            out.Solid[i] = type < solid.size() ? solid[type] : 0;
                        }
                    }
            }
}

}  // namespace Voxel
