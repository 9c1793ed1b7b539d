#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/state/BuildingFactory.h"
#include "game/state/ModelDefinition.h"
#include "voxel/model/ModelDefinition.h"
#include "voxel/types/VoxelTypeRegistry.h"

namespace Brickvale {

// The voxel engine's form of a building model, its bits typed by the world's
// registry (the outline types must be registered). Bits keep their order, so
// construction lists stay valid. A bit whose type the world lacks is dropped
// and named in `problem`, so the rest can still be shown.
Voxel::ModelDefinition ToVoxelModel(const ModelDefinition& model, const std::string& name,
                                    const Voxel::VoxelTypeRegistry& types, std::string* problem = nullptr);

// Every catalogue building's voxel model, built once. The outline and the
// renderer keep a model by its address, so the models never move.
class BuildingVoxelModels {
public:
    BuildingVoxelModels(const BuildingFactory& buildings, const Voxel::VoxelTypeRegistry& types);
    // Null for an id outside the catalogue.
    [[nodiscard]] const Voxel::ModelDefinition* Get(int id) const;
    // The first bit type the world lacked, or "".
    [[nodiscard]] const std::string& Problem() const { return _problem; }

private:
    std::vector<Voxel::ModelDefinition> _models;
    std::string _problem;
};

// Where the voxel engine's model outline goes for a building at `origin` (its
// model cell (0, 0, 0)) turned by `rotation` degrees. The outline turns about
// its corner, which carries each unit cell one cell back on every axis the
// turn flips; the corner is moved to make up for it, so every cell lands
// where LocalToWorldOffset puts it.
struct OutlinePlacement {
    glm::dvec3 Position{0.0};
    float RotationDegrees = 0.0f;
};
OutlinePlacement OutlinePlacementFor(glm::vec3 origin, int rotation);

}  // namespace Brickvale
