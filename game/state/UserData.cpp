/*
 * Converts the player record and its nested records to and from JSON. Each VisitFields overload
 * pairs one record's keys with the members they belong to, and the to_json and from_json functions
 * pass the records to WriteValue and ReadValue. Converting a UserData takes the nested records
 * with it, through its vectors and the optional toolbar.
 */
#include "game/state/UserData.h"

#include "game/state/RecordFields.h"

namespace Brickvale {

// The stored fields of each record, in file order: the key order is the file format.

template <typename R, typename F>
    requires SameRecord<R, ItemData>
void VisitFields(R& v, F& field) {
    // The key is the text stored in the file: a member can be renamed freely, but a renamed key no
    // longer matches existing records.
    field("Id", v.Id);
    field("Name", v.Name);
    field("Amount", v.Amount);
}

template <typename R, typename F>
    requires SameRecord<R, ItemInToolBar>
void VisitFields(R& v, F& field) {
    field("IdOne", v.IdOne);
    field("IdTwo", v.IdTwo);
    field("IdThree", v.IdThree);
    field("IdFour", v.IdFour);
}

template <typename R, typename F>
    requires SameRecord<R, Building>
void VisitFields(R& v, F& field) {
    field("Id", v.Id);
    field("AmountBuildingOwn", v.AmountBuildingOwn);
    field("AmountFreeRemaining", v.AmountFreeRemaining);
    field("AmountHadBuilding", v.AmountHadBuilding);
}

template <typename R, typename F>
    requires SameRecord<R, AutoBuildingSaving>
void VisitFields(R& v, F& field) {
    field("x", v.x);
    field("y", v.y);
    field("z", v.z);
    field("IdModelDefinition", v.IdModelDefinition);
    field("Rotation", v.Rotation);
    field("Id", v.Id);
    field("HasCompleteAutoBuilding", v.HasCompleteAutoBuilding);
    field("HasActiveAutoBuilding", v.HasActiveAutoBuilding);
    field("BitIndexRemaining", v.BitIndexRemaining);
    field("BitWaiting", v.BitWaiting);
}

template <typename R, typename F>
    requires SameRecord<R, UserData>
void VisitFields(R& v, F& field) {
    field("NameUser", v.NameUser);
    field("FirstTimeClickBuildingShop", v.FirstTimeClickBuildingShop);
    field("FirstTimePlayGame", v.FirstTimePlayGame);
    field("Gold", v.Gold);
    field("Gem", v.Gem);
    field("Level", v.Level);
    field("Exp", v.Exp);
    field("AmountBlock", v.AmountBlock);
    field("HasRatingGame", v.HasRatingGame);
    field("CurrentItemInToolBar", v.CurrentItemInToolBar);
    // These three arrays are the stored side; the List* members are not visited, so whatever is
    // only in them is not written.
    field("ItemDatas", v.ItemDatas);
    field("BuildingUnlocks", v.BuildingUnlocks);
    field("AutoBuildingSavings", v.AutoBuildingSavings);
    // Visited last: erasing the key in to_json leaves the order of the others as it was.
    field("LastLevel", v.LastLevel);
}

// The JSON library finds these functions by argument-dependent lookup, so they must stay in the
// namespace of the record types.
void to_json(Json& j, const ItemData& v) { j = WriteValue(v); }
// The text says where the record sits in UserData and repeats the key used there; change the two
// together.
void from_json(const Json& j, ItemData& v) { ReadValue(j, v, "ItemDatas entry"); }
void to_json(Json& j, const ItemInToolBar& v) { j = WriteValue(v); }
void from_json(const Json& j, ItemInToolBar& v) { ReadValue(j, v, "CurrentItemInToolBar"); }
void to_json(Json& j, const Building& v) { j = WriteValue(v); }
void from_json(const Json& j, Building& v) { ReadValue(j, v, "BuildingUnlocks entry"); }
void to_json(Json& j, const AutoBuildingSaving& v) { j = WriteValue(v); }
void from_json(const Json& j, AutoBuildingSaving& v) { ReadValue(j, v, "AutoBuildingSavings entry"); }
void to_json(Json& j, const UserData& v) {
    j = WriteValue(v);
    // Records from before the level-up notice have no such key; keep it absent until set.
    if (!v.LastLevel) j.erase("LastLevel");
}
void from_json(const Json& j, UserData& v) { ReadValue(j, v, ""); }

}  // namespace Brickvale
