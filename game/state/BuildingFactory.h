#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/services/AnalyticsRecords.h"
#include "game/state/ModelDefinition.h"
#include "game/state/TypeCoin.h"

namespace Brickvale {

// One building type of the catalogue. `Id` equals its position.
struct BuildingData {
    std::string Name;
    int Id = 0;
    int LevelUnlock = 1;
    Brickvale::ModelDefinition ModelDefinition;
    std::string Icon;
    int TagIndex = 0;  // shop tab 1 to 4
    ::TYPE_BUILDING TYPE_BUILDING = ::TYPE_BUILDING::NONE;
    int GemReward = 0;
    int GoldReward = 0;
    int ExpReward = 0;
    int AmountFree = 0;
    int Price = 0;
    TypeCoin TypePrice = TypeCoin::Gold;
};

// The building catalogue (content/catalogues/buildings.json). A model is
// written as layers from the bottom up, each a list of rows along z whose
// characters run along x; the palette maps a character to a block type and
// '.' is an empty cell. Each block becomes a bit of its outline type
// ("<block> Trans").
struct BuildingFactory {
    std::vector<BuildingData> BuildingDatas;

    static BuildingFactory Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace Brickvale
