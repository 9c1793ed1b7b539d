#pragma once

namespace Brickvale {

class DataManager;

// What buying one more copy of a building asks of the player right now.
enum class BuildingPurchase {
    Free,           // a free copy is left: nothing to pay
    Affordable,     // the balance in the building's currency covers its price
    Locked,         // the player's level is below the unlock level
    NoRecord,       // no such building, or no ownership counters for it
    NotEnoughGold,
    NotEnoughGem,
};

// The shop's check before the placement preview starts; changes nothing.
[[nodiscard]] BuildingPurchase CheckBuildingPurchase(const DataManager& data, int id);

// The bill of one placement of building `id`. A bought copy is counted only
// when it is paid for, so a cancelled preview costs nothing and leaves no
// unpaid copy behind: this counts the placed copy and either uses up a free
// copy or takes the price and counts the bought copy (the price saves the
// player record at once). False, with nothing changed, when the balance no
// longer covers the price.
bool ChargeBuildingPlacement(DataManager& data, int id);

}  // namespace Brickvale
