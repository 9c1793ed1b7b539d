#pragma once
#include "engine/core/Component.h"

namespace Voxel {
class VoxelWorld;
}

namespace Brickvale {

// Dims the first-person hands with the sky light at the eye, counted the way
// the world's faces are: full under open sky, fading with each block of roof
// overhead, a little let in from an open column beside. The hands then sit
// in a cave as dark as its walls instead of glowing.
class HandLight : public Engine::Component {
public:
    // The share of the sky's light (0 to 1) at the eye's cell of `world`
    // (world cell coordinates), looking up to `reach` cells for a roof.
    static float SkyLightAt(const Voxel::VoxelWorld& world, int x, int y, int z, int reach = 17);

    void LateUpdate() override;
};

}  // namespace Brickvale
