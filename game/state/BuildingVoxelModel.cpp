/*
 * Turns catalogue building models into the voxel engine's form and works out where their outlines
 * go. The constructor converts the whole catalogue in order, so a building's id is also the index
 * Get uses. Conversion problems gather in one shared string, which keeps the first one found.
 * Outline placement is separate from the models and needs just an origin and a rotation.
 */
#include "game/state/BuildingVoxelModel.h"

#include "game/state/BuildingGeometry.h"

namespace Brickvale {
namespace {
// Catalogue colours are 0xRRGGBBAA; the voxel engine packs red lowest.
Voxel::Color32 ToVoxelColor(std::uint32_t rgba) {
    // Each cast keeps the low 8 bits: 0x11223344 gives red 0x11, green 0x22, blue 0x33 and alpha
    // 0x44.
    return Voxel::MakeColor(static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                            static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
}

int NormalizedRotation(int rotation) {
    // Anything but a listed quarter turn counts as unturned, so 45, 360 and -90 all become 0.
    return rotation == 90 || rotation == 180 || rotation == 270 ? rotation : 0;
}
}  // namespace

Voxel::ModelDefinition ToVoxelModel(const ModelDefinition& model, const std::string& name,
                                    const Voxel::VoxelTypeRegistry& types, std::string* problem) {
    Voxel::ModelDefinition out;
    out.Name = name;
    out.sizeX = model.SizeX;
    out.sizeY = model.SizeY;
    out.sizeZ = model.SizeZ;
    out.offsetY = model.OffsetY;
    out.bits.reserve(model.Bits.size());
    for (const ModelBit& bit : model.Bits) {
        const Voxel::VoxelType* type = types.Find(bit.VoxelType);
        if (!type) {
            if (problem && problem->empty()) *problem = name + " uses the unknown voxel type \"" + bit.VoxelType + "\"";
            continue;
        }
        out.bits.push_back({bit.Index, type, ToVoxelColor(bit.Color), 0.0f});
    }
    return out;
}

BuildingVoxelModels::BuildingVoxelModels(const BuildingFactory& buildings, const Voxel::VoxelTypeRegistry& types) {
    // Room for every model is reserved first, so no push_back moves those already stored.
    _models.reserve(buildings.BuildingDatas.size());
    for (const BuildingData& building : buildings.BuildingDatas) {
        _models.push_back(ToVoxelModel(building.ModelDefinition, building.Name, types, &_problem));
    }
}

const Voxel::ModelDefinition* BuildingVoxelModels::Get(int id) const {
    if (id < 0 || id >= static_cast<int>(_models.size())) return nullptr;
    return &_models[static_cast<std::size_t>(id)];
}

OutlinePlacement OutlinePlacementFor(glm::vec3 origin, int rotation) {
    const int r = NormalizedRotation(rotation);
    // The far corner of cell (0, 0, 0) after the turn, (1, 1) on x and z,
    // lands where the cell's near corner should be when that axis is flipped.
    const glm::ivec3 turnedFar = LocalToWorldOffset({1, 0, 1}, r);
    // After a half turn (1, 1) becomes (-1, -1), so both axes shift by one: origin (10, 0, 20)
    // gives (11, 0, 21).
    const glm::dvec3 shift(turnedFar.x < 0 ? 1.0 : 0.0, 0.0, turnedFar.z < 0 ? 1.0 : 0.0);
    return {glm::dvec3(origin) + shift, static_cast<float>(r)};
}

}  // namespace Brickvale
