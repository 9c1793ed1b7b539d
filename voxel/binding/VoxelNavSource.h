#pragma once
#include "engine/nav/NavCellSource.h"

namespace Voxel {

class VoxelWorld;

// Feeds a navigation mesh from the voxel world: a cell is solid when its
// block stops a body (water and plants are not). Cells are world cells, so
// origin shifts leave the mesh where it is. Main thread, like the world.
class VoxelNavSource final : public Engine::NavCellSource {
public:
    explicit VoxelNavSource(const VoxelWorld& world) : _world(&world) {}
    void ReadSolidCells(Engine::SolidCells& out) const override;

private:
    const VoxelWorld* _world;
};

}  // namespace Voxel
