#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "voxel/types/VoxelType.h"

namespace Voxel {

// One voxel of a model: cell index i = x + sizeX·(z + sizeZ·y).
struct ModelBit {
    int voxelIndex = 0;
    const VoxelType* voxelDefinition = nullptr;
    Color32 color = White;
    float rotation = 0.0f;  // degrees about the vertical axis
};

// A voxel model (buildings, trees): a box of cells and its filled bits in
// the model's own order.
struct ModelDefinition {
    std::string Name;
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    int offsetY = 0;  // vertical offset applied when placed
    std::vector<ModelBit> bits;

    [[nodiscard]] glm::ivec3 CellOf(int index) const {
        return {index % sizeX, index / (sizeX * sizeZ), (index / sizeX) % sizeZ};
    }
    [[nodiscard]] int IndexOf(int x, int y, int z) const { return x + sizeX * (z + sizeZ * y); }
};

}  // namespace Voxel
