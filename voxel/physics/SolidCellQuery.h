#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace Voxel {

class VoxelWorld;

// What the physics layer asks the voxel world: which cells block movement.
// Cells are scene cells (world cells plus the pivot); absent chunks count as
// empty, so nothing collides with a world that is not generated yet.
class SolidCellQuery {
public:
    explicit SolidCellQuery(const VoxelWorld& world) : _world(&world) {}

    [[nodiscard]] bool IsSolid(const glm::ivec3& sceneCell) const;
    // Appends every solid cell whose box touches [min, max] (scene coordinates).
    void SolidCellsInBox(const glm::vec3& min, const glm::vec3& max, std::vector<glm::ivec3>& out) const;

private:
    const VoxelWorld* _world;
};

}  // namespace Voxel
