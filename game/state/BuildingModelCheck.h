#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/state/ItemFactory.h"
#include "game/state/ModelDefinition.h"
#include "voxel/types/VoxelTypeRegistry.h"

namespace Brickvale {

// What a model may use: every voxel type of the world by name, and for each
// outline type the real block that fills it.
struct KnownVoxelTypes {
    std::set<std::string> Names;
    std::map<std::string, std::string> Outlines;
    // Blocks the player can stock; empty means any block is fine.
    std::set<std::string> Stockable;
};

// The types of a world's registry, the stockable blocks from the items.
KnownVoxelTypes KnownVoxelTypesOf(const Voxel::VoxelTypeRegistry& registry, const ItemFactory& items);

// One thing wrong with a model: at a cell index, or (no cell) the whole model.
struct ModelProblem {
    std::optional<int> Cell;
    std::string What;
};

// Whether a model can be placed and built: a size of at least one cell per
// axis, at least two bits, every cell index inside the box, no two bits in
// one cell, and every bit an outline type "N Trans" of the world that
// stands for the real block N.
std::vector<ModelProblem> CheckBuildingModel(const ModelDefinition& model, const KnownVoxelTypes& types);

// "cell 12 (x 2, y 0, z 3): ..." or the bare text for a whole-model problem.
std::string Describe(const ModelProblem& problem, const ModelDefinition& model);

}  // namespace Brickvale
