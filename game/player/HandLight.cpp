#include "game/player/HandLight.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/InsetView.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {

// Cells from (x, y, z) up to the highest block within reach that stops
// light, as the world counts a column's roof; 0 for open sky.
int RoofDepth(const Voxel::VoxelWorld& world, int x, int y, int z, int reach) {
    int depth = 0;
    for (int up = 0; up <= reach; ++up) {
        const Voxel::VoxelCell cell = world.GetCell({x, y + up, z});
        if (!cell.IsEmpty() && world.TypeOf(cell).Occludes()) depth = up + 1;
    }
    return depth;
}

// The world's own fall-off: 15 in the open, two less per block of roof, never below 2.
int LightUnder(int depth) { return depth == 0 ? 15 : std::max(2, 15 - 2 * depth); }

}  // namespace

float HandLight::SkyLightAt(const Voxel::VoxelWorld& world, int x, int y, int z, int reach) {
    int light = LightUnder(RoofDepth(world, x, y, z, reach));
    for (const auto& [dx, dz] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        light = std::max(light, LightUnder(RoofDepth(world, x + dx, y, z + dz, reach)) - 2);
    return static_cast<float>(light) / 15.0f;
}

void HandLight::LateUpdate() {
    auto* inset = GetComponent<Engine::InsetModelView>();
    const Voxel::VoxelEnvironment* environment = Voxel::VoxelEnvironment::Instance();
    if (!inset || !environment || !environment->initialized()) return;
    const Voxel::VoxelWorld& world = environment->World();
    const glm::dvec3 eye = glm::dvec3(GetTransform().Position()) - world.WorldPivot() * glm::dvec3(1.0, 0.0, 1.0);
    const glm::ivec3 cell = Voxel::VoxelWorld::GetVoxelCell(eye);
    inset->View.SkyLight = SkyLightAt(world, cell.x, cell.y, cell.z);
}

}  // namespace Brickvale
