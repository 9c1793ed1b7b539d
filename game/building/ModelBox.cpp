/*
 * Turns a box of world cells into an outline model, puts a model back as real blocks, and fills a
 * box with one type. Capture and rebuild share one cell numbering, x fastest, then z, then y, and
 * one pairing of types: capture goes from a block to its outline by name, and rebuild returns
 * through the outline's ReplacementType.
 */
#include "game/building/ModelBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
// The whole part of a coordinate, as a cast to int takes it.
int WholePart(double v) { return static_cast<int>(std::trunc(v)); }

// The middle of the cell, half a unit away from its borders on each axis.
glm::dvec3 CellPosition(const glm::ivec3& cell) { return glm::dvec3(cell) + glm::dvec3(0.5); }
}  // namespace

ModelBox ModelBox::Between(const glm::dvec3& first, const glm::dvec3& second) {
    ModelBox box;
    box.Origin = {WholePart(std::min(first.x, second.x)), WholePart(std::min(first.y, second.y)),
                  WholePart(std::min(first.z, second.z))};
    // The extent is the cut-off distance between the corners: from x 5.5 to 2.2 the origin is 2
    // and the distance 3.3 becomes 3, so cells 2, 3 and 4.
    const glm::dvec3 d = second - first;
    box.Extent = {std::abs(WholePart(d.x)), std::abs(WholePart(d.y)), std::abs(WholePart(d.z))};
    return box;
}

Voxel::ModelDefinition CaptureBox(Voxel::VoxelWorld& world, const ModelBox& box) {
    Voxel::ModelDefinition model;
    model.Name = "Captured";
    model.sizeX = box.Extent.x;
    model.sizeY = box.Extent.y;
    model.sizeZ = box.Extent.z;
    if (box.Empty()) return model;
    // Advances for skipped cells as well, since a bit's index must give its place in the box and
    // not its rank among the bits.
    int index = 0;
    for (int y = 0; y < box.Extent.y; ++y)
        for (int z = 0; z < box.Extent.z; ++z)
            for (int x = 0; x < box.Extent.x; ++x, ++index) {
                const Voxel::VoxelCell cell = world.GetVoxel(CellPosition(box.Origin + glm::ivec3(x, y, z)), true);
                if (cell.IsEmpty()) continue;
                const Voxel::VoxelType* outline = world.Types().Find(world.TypeOf(cell).Name + " Trans");
                if (!outline) continue;
                model.bits.push_back({index, outline, Voxel::White, 0.0f});
            }
    return model;
}

int RebuildModel(Voxel::VoxelWorld& world, const Voxel::ModelDefinition& model, const glm::ivec3& origin,
                 glm::vec2 layerRange) {
    const int layerSize = model.sizeX * model.sizeZ;
    if (layerSize <= 0) return 0;
    // Fractions are cut off: in a model 5 layers high, a range of 1 to 3.7 builds layers 1 and 2.
    const int first = std::max(0, WholePart(layerRange.x));
    const int limit = std::min(model.sizeY, WholePart(layerRange.y));
    int placed = 0;
    for (const Voxel::ModelBit& bit : model.bits) {
        const int layer = bit.voxelIndex / layerSize;
        if (layer < first || layer >= limit || !bit.voxelDefinition) continue;
        const Voxel::VoxelType* real = world.Types().TryGet(bit.voxelDefinition->ReplacementType);
        // An outline that names no real block has nothing to place and is passed over.
        if (bit.voxelDefinition->ReplacementType == Voxel::EmptyType || !real) continue;
        const int x = bit.voxelIndex % model.sizeX;
        const int z = (bit.voxelIndex / model.sizeX) % model.sizeZ;
        // Counts only the placements the world accepted, so the result can be lower than the
        // number of bits in range.
        if (world.VoxelPlace(CellPosition(origin + glm::ivec3(x, layer, z)), real, false, Voxel::White, 1, 0, false)) ++placed;
    }
    return placed;
}

int FillBox(Voxel::VoxelWorld& world, const ModelBox& box, const Voxel::VoxelType& type) {
    int placed = 0;
    for (int y = 0; y < box.Extent.y; ++y)
        for (int z = 0; z < box.Extent.z; ++z)
            for (int x = 0; x < box.Extent.x; ++x)
                if (world.VoxelPlace(CellPosition(box.Origin + glm::ivec3(x, y, z)), &type, false, type.TintColor, 1, 0, false)) ++placed;
    return placed;
}

}  // namespace Brickvale
