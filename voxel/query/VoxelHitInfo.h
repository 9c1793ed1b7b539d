#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Ray.h"
#include "voxel/storage/ChunkCoords.h"
#include "voxel/types/VoxelType.h"

namespace Voxel {

// A ray in world coordinates (scene position minus the pivot on x and z).
using Ray = Engine::DRay;

using ColliderId = std::uint64_t;  // 0 = none

// What a ray cast found. voxelIndex is -1 when no voxel was hit (a collider
// may still have been).
struct VoxelHitInfo {
    bool hit = false;
    glm::dvec3 point{0.0};        // where the ray reached the voxel's filled part (or the collider)
    float distance = 0.0f;
    int voxelIndex = -1;          // index inside its chunk, -1 none
    ChunkKey chunk{};             // chunk of the voxel hit
    glm::ivec3 voxelPosition{0};  // world cell of the voxel
    glm::dvec3 voxelCenter{0.0};  // cell + 0.5
    glm::vec3 normal{0.0f};       // face normal, one of the six axes
    VoxelCell voxel{};
    const VoxelType* type = nullptr;
    ColliderId collider = 0;      // non-zero when a physics collider was hit first

    [[nodiscard]] bool OnVoxel() const { return hit && voxelIndex >= 0; }
};

}  // namespace Voxel
