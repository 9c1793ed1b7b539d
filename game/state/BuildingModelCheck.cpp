/*
 * Checks a building model against the voxel types of a world and gathers the problems in a list,
 * so one run can report several; an empty list means the model passed. KnownVoxelTypesOf builds
 * the lookup sets from the registry and the items, and CheckBuildingModel walks the bits with
 * them, leaving the type of each bit inside the box to CheckType. Describe then needs the same
 * model again to turn a cell index into coordinates.
 */
#include "game/state/BuildingModelCheck.h"

#include <unordered_map>

namespace Brickvale {
namespace {

constexpr std::string_view kOutlineSuffix = " Trans";

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Adds at most one problem per bit, because each test relies on the one before: the suffix, then
// the outline entry, then the block that fills it.
void CheckType(const ModelBit& bit, const KnownVoxelTypes& types, std::vector<ModelProblem>& problems) {
    const std::string& type = bit.VoxelType;
    if (!EndsWith(type, kOutlineSuffix)) {
        problems.push_back({bit.Index, "\"" + type + "\" is not an outline type (\"<block> Trans\")"});
        return;
    }
    const std::string block = type.substr(0, type.size() - kOutlineSuffix.size());
    const auto outline = types.Outlines.find(type);
    if (outline == types.Outlines.end()) {
        problems.push_back({bit.Index, types.Names.count(type) ? "\"" + type + "\" is not flagged as an outline type"
                                                               : "the voxel type \"" + type + "\" does not exist"});
        return;
    }
    if (outline->second != block) {
        problems.push_back({bit.Index, "\"" + type + "\" is filled with \"" + outline->second + "\", not \"" + block + "\""});
    } else if (!types.Names.count(block)) {
        // An empty Stockable set skips the last test below, so a caller without item data can
        // still check a model.
        problems.push_back({bit.Index, "the block \"" + block + "\" does not exist"});
    } else if (!types.Stockable.empty() && !types.Stockable.count(block)) {
        problems.push_back({bit.Index, "the block \"" + block + "\" cannot be stocked, so the player could never fill it"});
    }
}

}  // namespace

KnownVoxelTypes KnownVoxelTypesOf(const Voxel::VoxelTypeRegistry& registry, const ItemFactory& items) {
    KnownVoxelTypes known;
    // Starts at 1, so id 0 is not entered as a known type.
    for (std::size_t i = 1; i < registry.Count(); ++i) {
        const Voxel::VoxelType& type = registry.Get(static_cast<Voxel::VoxelTypeId>(i));
        known.Names.insert(type.Name);
        if (type.ForAutoBuilding) known.Outlines[type.Name] = registry.Get(type.ReplacementType).Name;
    }
    for (const Item& item : items.ItemDatas) known.Stockable.insert(item.voxelDefinition);
    return known;
}

std::vector<ModelProblem> CheckBuildingModel(const ModelDefinition& model, const KnownVoxelTypes& types) {
    std::vector<ModelProblem> problems;
    if (model.SizeX < 1 || model.SizeY < 1 || model.SizeZ < 1) {
        // Without a real box no cell index has a meaning, so the bits are not looked at.
        problems.push_back({std::nullopt, "the size " + std::to_string(model.SizeX) + " x " + std::to_string(model.SizeY) + " x " +
                                    std::to_string(model.SizeZ) + " has an axis without cells"});
        return problems;
    }
    if (model.Bits.size() < 2) {
        problems.push_back({std::nullopt, "has " + std::to_string(model.Bits.size()) + " voxels; a building needs at least two"});
    }
    // Widened before multiplying: 2000 x 2000 x 2000 is 8,000,000,000, more than a 32-bit int
    // holds.
    const long long cells = static_cast<long long>(model.SizeX) * model.SizeY * model.SizeZ;
    std::unordered_map<int, std::size_t> firstBitAt;
    for (std::size_t i = 0; i < model.Bits.size(); ++i) {
        const ModelBit& bit = model.Bits[i];
        if (bit.Index < 0 || bit.Index >= cells) {
            problems.push_back({bit.Index, "bit " + std::to_string(i) + " lies outside the " + std::to_string(cells) + " cells of the model"});
            continue;
        }
        // emplace keeps the first bit of a cell, so if bits 0, 4 and 7 share one, the reports pair
        // 0 with 4 and 0 with 7.
        const auto [it, fresh] = firstBitAt.emplace(bit.Index, i);
        if (!fresh) {
            problems.push_back({bit.Index, "bits " + std::to_string(it->second) + " and " + std::to_string(i) +
                                               " share the cell, so the building overlaps itself"});
        }
        CheckType(bit, types, problems);
    }
    return problems;
}

std::string Describe(const ModelProblem& problem, const ModelDefinition& model) {
    if (!problem.Cell) return problem.What;
    const int cell = *problem.Cell;
    const long long cells = static_cast<long long>(model.SizeX) * model.SizeY * model.SizeZ;
    if (cell < 0 || cell >= cells) return "cell " + std::to_string(cell) + ": " + problem.What;
    // x runs fastest, then z, then y. In a 5 x 4 x 3 model cell 37 is x 2, z 7 % 3 = 1 and y 37 /
    // 15 = 2.
    const int x = cell % model.SizeX;
    const int z = (cell / model.SizeX) % model.SizeZ;
    const int y = cell / (model.SizeX * model.SizeZ);
    return "cell " + std::to_string(cell) + " (x " + std::to_string(x) + ", y " + std::to_string(y) + ", z " +
           std::to_string(z) + "): " + problem.What;
}

}  // namespace Brickvale
