#pragma once
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/VoxelShapeSource.h"

namespace Engine {

// The voxel world as one static collider. Cells come from a VoxelShapeSource
// (the voxel engine answers them); the object's position is the world position
// of cell (0,0,0)'s low corner. The object's rotation and scale are not used.
class VoxelCollider : public Collider {
public:
    // Not owned: the source must outlive the collider or be reset first.
    void SetSource(const VoxelShapeSource* source) { _source = source; }
    const VoxelShapeSource* Source() const { return _source; }

    glm::ivec3 CellAt(glm::vec3 worldPoint) const;

    Geometry::Aabb WorldBounds() const override;
    void GatherPieces(const Geometry::Aabb& region, std::vector<CollisionPiece>& out) override;
    bool OverlapsSphere(glm::vec3 center, float radius) const override;

protected:
    std::optional<RaycastHit> CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) const override;

private:
    glm::vec3 Origin() const;
    // Fills _cells with the region [min, max]; false when there is no source.
    bool Load(glm::ivec3 min, glm::ivec3 max) const;
    const CellShape& Loaded(glm::ivec3 cell) const;

    const VoxelShapeSource* _source = nullptr;
    // Reused between queries so a step allocates nothing once warm.
    mutable std::vector<CellShape> _cells;
    mutable glm::ivec3 _loadedMin{0}, _loadedSize{0};
};

}  // namespace Engine
