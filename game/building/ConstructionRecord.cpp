/*
 * Converts between world cells and the cells of a record's model, applying the record's position
 * and rotation in both directions.
 */
#include "game/building/ConstructionRecord.h"

#include <algorithm>
#include <cmath>

#include "game/state/BuildingGeometry.h"

namespace Brickvale {

int ModelCellOf(const AutoBuildingSaving& record, const ModelDefinition& model, glm::vec3 worldCell) {
    glm::ivec3 local = WorldToLocal(worldCell, {record.x, record.y, record.z}, record.Rotation);
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow.
    local.x = std::clamp(local.x, 0, std::max(model.SizeX - 1, 0));
    local.y = std::clamp(local.y, 0, std::max(model.SizeY - 1, 0));
    local.z = std::clamp(local.z, 0, std::max(model.SizeZ - 1, 0));
    return model.CellIndex(local.x, local.y, local.z);
}

glm::ivec3 WorldCellOfBit(const AutoBuildingSaving& record, const ModelDefinition& model, int bit) {
    const int cell = model.Bits[static_cast<std::size_t>(bit)].Index;
    const int layer = model.SizeX * model.SizeZ;
    // Cells count along x, then z, then y: in a model 4 wide and 3 deep, cell 17 is x 1, y 1, z 1.
    const glm::ivec3 local{cell % model.SizeX, cell / layer, (cell / model.SizeX) % model.SizeZ};
    const glm::ivec3 offset = LocalToWorldOffset(local, record.Rotation);
    return glm::ivec3(static_cast<int>(std::floor(record.x)), static_cast<int>(std::floor(record.y)),
                      static_cast<int>(std::floor(record.z))) +
           offset;
}

}  // namespace Brickvale
