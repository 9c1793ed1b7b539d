#include <algorithm>
#include <vector>

#include "voxel/meshing/ChunkMesher.h"
#include "voxel/meshing/FaceTables.h"

// Sky and block light of the padded grid, for the faces the mesher writes.
namespace Voxel {

using FaceTables::P;
using FaceTables::PP;

void ChunkMesher::ComputeSky() {
    // Highest occluding cell per column, found a whole row of columns at a time.
    _columnTop.fill(-1);
    for (int pz = 0; pz < P; ++pz) {
        std::uint32_t found = 0;
        for (int py = P - 1; py >= 0 && found != (1u << P) - 1; --py) {
            std::uint32_t fresh = _occRow[static_cast<std::size_t>(pz + P * py)] & ~found;
            found |= fresh;
            for (; fresh; fresh &= fresh - 1)
                _columnTop[static_cast<std::size_t>(__builtin_ctz(fresh) + P * pz)] = static_cast<std::int8_t>(py);
        }
    }
}

std::uint8_t ChunkMesher::SkyBelowTop(int px, int py, int pz) const {
    // Open sky above the highest occluder of the column; below it the light
    // fades with depth, and a neighbouring open column lets some in sideways.
    auto columnLight = [&](int x, int z) -> int {
        if (x < 0 || x >= P || z < 0 || z >= P) return 0;
        const int top = _columnTop[static_cast<std::size_t>(x + P * z)];
        if (py > top) return 15;
        return std::max(2, 15 - 2 * (top - py + 1));
    };
    const int light = std::max({columnLight(px, pz), columnLight(px + 1, pz) - 2, columnLight(px - 1, pz) - 2,
                                columnLight(px, pz + 1) - 2, columnLight(px, pz - 1) - 2});
    return static_cast<std::uint8_t>(light);
}

void ChunkMesher::ComputeBlockLight() {
    _hasBlockLight = false;
    if (!(_allBits & MeshTypeTable::Emits)) return;
    const auto& types = _types->All();
    std::vector<int> queue;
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
        const int next[6][3] = {{x + 1, y, z}, {x - 1, y, z}, {x, y + 1, z}, {x, y - 1, z}, {x, y, z + 1}, {x, y, z - 1}};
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
