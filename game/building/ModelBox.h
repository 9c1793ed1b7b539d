#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "voxel/model/ModelDefinition.h"

namespace Voxel {
class VoxelWorld;
}

namespace Brickvale {

// The working box of the model tools: from the smaller corner, as many cells
// along each axis as the corners lie apart, so the far corner's own cell is
// outside it.
struct ModelBox {
    glm::ivec3 Origin{0};
    glm::ivec3 Extent{0};

    static ModelBox Between(const glm::dvec3& first, const glm::dvec3& second);
    [[nodiscard]] bool Empty() const { return Extent.x <= 0 || Extent.y <= 0 || Extent.z <= 0; }
};

// The box as a model: each filled cell whose type N has an outline type
// "N Trans" becomes a bit of that type, in model cell order (layers from the
// bottom, then z, then x). Cells of any other type are left out. Chunks the
// world has not loaded are read (from its store, or generated) on the way.
Voxel::ModelDefinition CaptureBox(Voxel::VoxelWorld& world, const ModelBox& box);

// Puts a model's real blocks at `origin` (its cell (0, 0, 0)), unturned and
// silently: every bit of an outline type on a layer in [first, limit).
// Returns the number of voxels placed.
int RebuildModel(Voxel::VoxelWorld& world, const Voxel::ModelDefinition& model, const glm::ivec3& origin,
                 glm::vec2 layerRange);

// Fills every cell of the box with one type and tint (y outermost, then z, then x).
int FillBox(Voxel::VoxelWorld& world, const ModelBox& box, const Voxel::VoxelType& type);

}  // namespace Brickvale
