#include "game/state/UserData.h"

namespace Brickvale {
namespace {
void RequireObject(const Json& j, const char* what) {
    if (!j.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object");
}
}  // namespace

void to_json(Json& j, const ItemData& v) {
    j = Json::object();
    j["Id"] = v.Id;
    j["Name"] = v.Name;
    j["Amount"] = v.Amount;
}

void from_json(const Json& j, ItemData& v) {
    RequireObject(j, "an ItemDatas entry");
    ReadField(j, "Id", v.Id);
    ReadField(j, "Name", v.Name);
    ReadField(j, "Amount", v.Amount);
}

void to_json(Json& j, const ItemInToolBar& v) {
    j = Json::object();
    j["IdOne"] = v.IdOne;
    j["IdTwo"] = v.IdTwo;
    j["IdThree"] = v.IdThree;
    j["IdFour"] = v.IdFour;
}

void from_json(const Json& j, ItemInToolBar& v) {
    RequireObject(j, "CurrentItemInToolBar");
    ReadField(j, "IdOne", v.IdOne);
    ReadField(j, "IdTwo", v.IdTwo);
    ReadField(j, "IdThree", v.IdThree);
    ReadField(j, "IdFour", v.IdFour);
}

void to_json(Json& j, const Building& v) {
    j = Json::object();
    j["Id"] = v.Id;
    j["AmountBuildingOwn"] = v.AmountBuildingOwn;
    j["AmountFreeRemaining"] = v.AmountFreeRemaining;
    j["AmountHadBuilding"] = v.AmountHadBuilding;
}

void from_json(const Json& j, Building& v) {
    RequireObject(j, "a BuildingUnlocks entry");
    ReadField(j, "Id", v.Id);
    ReadField(j, "AmountBuildingOwn", v.AmountBuildingOwn);
    ReadField(j, "AmountFreeRemaining", v.AmountFreeRemaining);
    ReadField(j, "AmountHadBuilding", v.AmountHadBuilding);
}

void to_json(Json& j, const AutoBuildingSaving& v) {
    j = Json::object();
    j["x"] = FloatJson(v.x);
    j["y"] = FloatJson(v.y);
    j["z"] = FloatJson(v.z);
    j["IdModelDefinition"] = v.IdModelDefinition;
    j["Rotation"] = v.Rotation;
    j["Id"] = v.Id;
    j["HasCompleteAutoBuilding"] = v.HasCompleteAutoBuilding;
    j["HasActiveAutoBuilding"] = v.HasActiveAutoBuilding;
    j["BitIndexRemaining"] = v.BitIndexRemaining;
    j["BitWaiting"] = v.BitWaiting;
}

void from_json(const Json& j, AutoBuildingSaving& v) {
    RequireObject(j, "an AutoBuildingSavings entry");
    ReadFloatField(j, "x", v.x);
    ReadFloatField(j, "y", v.y);
    ReadFloatField(j, "z", v.z);
    ReadField(j, "IdModelDefinition", v.IdModelDefinition);
    ReadField(j, "Rotation", v.Rotation);
    ReadField(j, "Id", v.Id);
    ReadField(j, "HasCompleteAutoBuilding", v.HasCompleteAutoBuilding);
    ReadField(j, "HasActiveAutoBuilding", v.HasActiveAutoBuilding);
    ReadField(j, "BitIndexRemaining", v.BitIndexRemaining);
    ReadField(j, "BitWaiting", v.BitWaiting);
}

void to_json(Json& j, const UserData& v) {
    j = Json::object();
    j["NameUser"] = v.NameUser;
    j["FirstTimeClickBuildingShop"] = v.FirstTimeClickBuildingShop;
    j["FirstTimePlayGame"] = v.FirstTimePlayGame;
    j["Gold"] = FloatJson(v.Gold);
    j["Gem"] = FloatJson(v.Gem);
    j["Level"] = v.Level;
    j["Exp"] = v.Exp;
    j["AmountBlock"] = v.AmountBlock;
    j["HasRatingGame"] = v.HasRatingGame;
    j["CurrentItemInToolBar"] = v.CurrentItemInToolBar ? Json(*v.CurrentItemInToolBar) : Json(nullptr);
    j["ItemDatas"] = v.ItemDatas;
    j["BuildingUnlocks"] = v.BuildingUnlocks;
    j["AutoBuildingSavings"] = v.AutoBuildingSavings;
    if (v.LastLevel) j["LastLevel"] = *v.LastLevel;
}

void from_json(const Json& j, UserData& v) {
    RequireObject(j, "The player record");
    ReadField(j, "NameUser", v.NameUser);
    ReadField(j, "FirstTimeClickBuildingShop", v.FirstTimeClickBuildingShop);
    ReadField(j, "FirstTimePlayGame", v.FirstTimePlayGame);
    ReadFloatField(j, "Gold", v.Gold);
    ReadFloatField(j, "Gem", v.Gem);
    ReadField(j, "Level", v.Level);
    ReadField(j, "Exp", v.Exp);
    ReadField(j, "AmountBlock", v.AmountBlock);
    ReadField(j, "HasRatingGame", v.HasRatingGame);
    if (const auto it = j.find("CurrentItemInToolBar"); it != j.end() && !it->is_null()) {
        v.CurrentItemInToolBar = it->get<ItemInToolBar>();
    }
    ReadField(j, "ItemDatas", v.ItemDatas);
    ReadField(j, "BuildingUnlocks", v.BuildingUnlocks);
    ReadField(j, "AutoBuildingSavings", v.AutoBuildingSavings);
    if (const auto it = j.find("LastLevel"); it != j.end() && it->is_number_integer()) v.LastLevel = it->get<int>();
}

}  // namespace Brickvale
