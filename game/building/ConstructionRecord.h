#pragma once
#include <glm/vec3.hpp>

#include "game/state/ModelDefinition.h"
#include "game/state/UserData.h"
#include "voxel/types/Voxel.h"

namespace Brickvale {

// Finished: nothing left to show or fill, or completed automatically.
inline bool IsFinished(const AutoBuildingSaving& record) {
    return (record.BitIndexRemaining.empty() && record.BitWaiting.empty()) || record.HasCompleteAutoBuilding;
}

// The model cell of a world cell inside a record's footprint, kept inside
// the model box (the footprint is one cell larger on its far sides).
int ModelCellOf(const AutoBuildingSaving& record, const ModelDefinition& model, glm::vec3 worldCell);

// The world cell of a model bit of a record.
glm::ivec3 WorldCellOfBit(const AutoBuildingSaving& record, const ModelDefinition& model, int bit);

// A bit's colour as the voxel engine packs it (catalogue colours are 0xRRGGBBAA).
inline Voxel::Color32 BitColor(const ModelBit& bit) {
    return Voxel::MakeColor(static_cast<std::uint8_t>(bit.Color >> 24), static_cast<std::uint8_t>(bit.Color >> 16),
                            static_cast<std::uint8_t>(bit.Color >> 8), static_cast<std::uint8_t>(bit.Color));
}

}  // namespace Brickvale
