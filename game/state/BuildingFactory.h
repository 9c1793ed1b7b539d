#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/services/analytics/Records.h"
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
    Analytics::TYPE_BUILDING TYPE_BUILDING = Analytics::TYPE_BUILDING::NONE;
    int GemReward = 0;
    int GoldReward = 0;
    int ExpReward = 0;
    int AmountFree = 0;
    int Price = 0;
    TypeCoin TypePrice = TypeCoin::Gold;
    std::string ModelFile;  // the model's file in content/buildings/, "" when written inline
};

// The building catalogue (content/catalogues/buildings.json). A model is
// either {"File": name}, a layered text file in content/buildings/ (see
// BuildingModelText.h), or written inline as layers from the bottom up, each
// a list of rows along z whose characters run along x; the palette maps a
// character to a block type and '.' is an empty cell. Each block becomes a
// bit of its outline type ("<block> Trans").
struct BuildingFactory {
    std::vector<BuildingData> BuildingDatas;

    static BuildingFactory Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

// Where the model files of a catalogue file live: buildings/ beside its folder.
std::filesystem::path BuildingModelFolder(const std::filesystem::path& catalogue);

// A model written as a JSON file: the object a catalogue entry's "Model"
// holds inline ("Palette", "Layers", optional "OffsetY"). Throws
// CatalogueError naming the file.
ModelDefinition LoadModelJsonFile(const std::filesystem::path& file);

}  // namespace Brickvale
