#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/state/JsonValues.h"

namespace Brickvale {

// One entry of the block stock.
struct ItemData {
    int Id = 0;
    std::string Name;  // the item's voxel type, to find stock by type
    int Amount = 0;
};

// Reserved, never filled.
struct ItemInToolBar {
    int IdOne = 0;
    int IdTwo = 0;
    int IdThree = 0;
    int IdFour = 0;
};

// Ownership counters of one building type.
struct Building {
    int Id = 0;
    int AmountBuildingOwn = 0;
    int AmountFreeRemaining = 0;
    int AmountHadBuilding = 0;
};

// One building placed in the world, finished or not.
struct AutoBuildingSaving {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int IdModelDefinition = 0;
    int Rotation = 0;
    int Id = 0;
    bool HasCompleteAutoBuilding = false;
    bool HasActiveAutoBuilding = false;
    std::vector<int> BitIndexRemaining;
    std::vector<int> BitWaiting;
};

// The player record. Game code works on the three List* members; the stored
// arrays are a snapshot taken just before a write and read back just after.
struct UserData {
    std::string NameUser;
    bool FirstTimeClickBuildingShop = false;
    bool FirstTimePlayGame = false;
    float Gold = 0.0f;
    float Gem = 0.0f;
    int Level = 0;
    int Exp = 0;
    int AmountBlock = 0;
    bool HasRatingGame = false;
    std::optional<Brickvale::ItemInToolBar> CurrentItemInToolBar;
    std::vector<ItemData> ItemDatas;
    std::vector<Building> BuildingUnlocks;
    std::vector<AutoBuildingSaving> AutoBuildingSavings;
    // The level whose rewards were last paid, kept only while a level-up is
    // still owed (written after the other keys, and only then).
    std::optional<int> LastLevel;
    // Which save wrote the record; absent in records from before it was kept.
    std::optional<int> SaveGeneration;

    std::vector<ItemData> ListItemDatas;
    std::vector<Building> ListBuildingUnlocks;
    std::vector<AutoBuildingSaving> ListAutoBuildingSavings;
};

void to_json(Json& j, const ItemData& v);
void from_json(const Json& j, ItemData& v);
void to_json(Json& j, const ItemInToolBar& v);
void from_json(const Json& j, ItemInToolBar& v);
void to_json(Json& j, const Building& v);
void from_json(const Json& j, Building& v);
void to_json(Json& j, const AutoBuildingSaving& v);
void from_json(const Json& j, AutoBuildingSaving& v);
void to_json(Json& j, const UserData& v);
void from_json(const Json& j, UserData& v);

}  // namespace Brickvale
