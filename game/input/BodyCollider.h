#pragma once
#include "voxel/query/VoxelHitInfo.h"

namespace Voxel {
class VoxelCharacterController;
}

namespace Brickvale {

// The voxel ray-cast id of the character's own body collider, 0 for none.
Voxel::ColliderId BodyColliderOf(const Voxel::VoxelCharacterController* character);

}  // namespace Brickvale
