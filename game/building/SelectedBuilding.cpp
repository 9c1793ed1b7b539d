/*
 * Answers questions about a chosen building by looking its id up in the catalogue on every call,
 * so a new selection takes effect at once. An id with no entry gives null, an empty name or NONE.
 */
#include "game/building/SelectedBuilding.h"

namespace Brickvale {

const BuildingData* SelectedBuilding::Data() const {
    // The id serves as a position in the list, so each building's Id has to match its place there.
    if (!_catalogue || _id < 0 || _id >= static_cast<int>(_catalogue->BuildingDatas.size())) return nullptr;
    return &_catalogue->BuildingDatas[static_cast<std::size_t>(_id)];
}

const ModelDefinition* SelectedBuilding::GetModelDefinition() const {
    const BuildingData* data = Data();
    return data ? &data->ModelDefinition : nullptr;
}

std::string SelectedBuilding::GetNameCurrentBuilding() const {
    const BuildingData* data = Data();
    return data ? data->Name : std::string();
}

Analytics::TYPE_BUILDING SelectedBuilding::GetCurrentTab() const {
    const BuildingData* data = Data();
    return data ? data->TYPE_BUILDING : Analytics::TYPE_BUILDING::NONE;
}

int SelectedBuilding::SmallestUnlocked(const BuildingFactory& catalogue, int level) {
    int best = -1;
    std::size_t fewest = 0;
    for (const BuildingData& b : catalogue.BuildingDatas) {
        if (b.LevelUnlock > level || b.ModelDefinition.Bits.size() < 2) continue;
        // Strictly fewer, so the earlier building wins a tie: of 40, 25 and 25 bits, the second is
        // chosen.
        if (best < 0 || b.ModelDefinition.Bits.size() < fewest) {
            best = b.Id;
            fewest = b.ModelDefinition.Bits.size();
        }
    }
    return best;
}

}  // namespace Brickvale
