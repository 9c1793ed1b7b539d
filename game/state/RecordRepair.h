#pragma once
#include "game/state/BuildingFactory.h"
#include "game/state/ItemFactory.h"
#include "game/state/UserData.h"

namespace Brickvale {

// New blocks of a stock entry the player did not have.
inline constexpr int NewStockAmount = 300;

// Brings a player record read from disk in line with the catalogues: the
// lists are rebuilt from the stored arrays, missing and duplicated stock
// entries get a fresh 300, ids beyond the catalogue go, counters are added
// for new buildings and cut back to the catalogue's length.
void RepairAgainstCatalogues(UserData& record, const ItemFactory& items, const BuildingFactory& buildings);

// A new player's record: name "Name", level 1, 300 of every block, one
// counter per building, the first-time flags set.
UserData NewPlayerRecord(const ItemFactory& items, const BuildingFactory& buildings);

// The counters of a building type a player has never owned.
Building NewBuildingCounters(const BuildingData& building);

// Copies the working lists into the stored arrays, just before a write.
void SnapshotLists(UserData& record);

}  // namespace Brickvale
