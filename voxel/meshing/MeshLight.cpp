#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "voxel/meshing/ChunkMesher.h"
#include "voxel/meshing/FaceTables.h"

// Sky and block light of the padded grid, for the faces the mesher writes.
namespace Voxel {

using FaceTables::P;
using FaceTables::PP;

void ChunkMesher::ComputeSky() {
    constexpr std::uint32_t All = (1u << P) - 1;
    std::fill_n(&_openRow[OpenAt(P, 0)], P, All);
    // Columns outside the grid count as covered to the sky, which lets no
    // light in from them sideways.
    _tops.fill(std::numeric_limits<std::int8_t>::max());
    for (int pz = 0; pz < P; ++pz)
        std::fill_n(&_tops[static_cast<std::size_t>(1 + TopsStride * (pz + 1))], P, std::int8_t{-1});
    // From the top down: a cell is open while nothing above it occludes; a
    // column's top is the first cell that is not.
    for (int py = P - 1; py >= 0; --py) {
        const std::uint32_t* occ = &_occRow[static_cast<std::size_t>(P * py)];
        std::uint32_t* open = &_openRow[OpenAt(py, 0)];
        for (int pz = 0; pz < P; ++pz) {
            const std::uint32_t above = open[pz + OpenStride];
            open[pz] = above & ~occ[pz];
            std::int8_t* tops = &_tops[static_cast<std::size_t>(1 + TopsStride * (pz + 1))];
            for (std::uint32_t fresh = above & occ[pz]; fresh; fresh &= fresh - 1)
                tops[__builtin_ctz(fresh)] = static_cast<std::int8_t>(py);
        }
    }
}

void ChunkMesher::ComputeBlockLight() {
    _hasBlockLight = false;
    if (!(_allBits & MeshTypeTable::Emits)) return;
    GatherCells();
    const auto& types = _types->All();
    std::vector<int>& queue = _lightQueue;
    queue.clear();
    _blockLight.fill(0);
    for (int i = 0; i < PaddedVolume; ++i) {
        if (!(_cellBits[static_cast<std::size_t>(i)] & MeshTypeTable::Emits)) continue;
        _blockLight[static_cast<std::size_t>(i)] = types[_type[static_cast<std::size_t>(i)]].emission;
        queue.push_back(i);
    }
    _hasBlockLight = true;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int i = queue[q];
        const int level = _blockLight[static_cast<std::size_t>(i)];
        if (level <= 1) continue;
        const int x = i % P, z = (i / P) % P, y = i / PP;
        const int next[6][3] = {{x + 1, y, z}, {x - 1, y, z}, {x, y + 1, z},
                                {x, y - 1, z}, {x, y, z + 1}, {x, y, z - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= P || n[1] < 0 || n[1] >= P || n[2] < 0 || n[2] >= P) continue;
            const int ni = n[0] + P * n[2] + PP * n[1];
            if (_cellBits[static_cast<std::size_t>(ni)] & MeshTypeTable::Occludes) continue;
            if (_blockLight[static_cast<std::size_t>(ni)] >= level - 1) continue;
            _blockLight[static_cast<std::size_t>(ni)] = static_cast<std::uint8_t>(level - 1);
            queue.push_back(ni);
        }
    }
}

}  // namespace Voxel
