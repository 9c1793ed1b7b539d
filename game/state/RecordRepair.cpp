/*
 * Moves a player record between its stored arrays and its working lists, and fits the working
 * lists to the item and building catalogues. After a read, RepairAgainstCatalogues fills the
 * working lists from the arrays; before a write, SnapshotLists copies them back. Repairing
 * overwrites the working lists, so changes made since the last snapshot are lost if it runs again.
 * A new record fills only the working lists, and its arrays stay empty until a snapshot.
 */
#include "game/state/RecordRepair.h"

#include <algorithm>

namespace Brickvale {

// The free amount is used twice and the last counter starts at zero: Id 4 with AmountFree 2 gives
// {4, 2, 2, 0}.
Building NewBuildingCounters(const BuildingData& building) {
    return {building.Id, building.AmountFree, building.AmountFree, 0};
}

void RepairAgainstCatalogues(UserData& record, const ItemFactory& items, const BuildingFactory& buildings) {
    auto& stock = record.ListItemDatas;
    stock = record.ItemDatas;
    for (const Item& item : items.ItemDatas) {
        const auto count = std::count_if(stock.begin(), stock.end(), [&](const ItemData& e) { return e.Id == item.ID; });
        if (count == 1) {
            // The name follows the catalogue, so stock is still found by voxel
            // type after a block type is renamed; the amount stays.
            std::find_if(stock.begin(), stock.end(), [&](const ItemData& e) { return e.Id == item.ID; })->Name =
                item.voxelDefinition;
            continue;
        }
        // Duplicates cannot be told apart: all of them make way for one fresh entry.
        if (count > 1) std::erase_if(stock, [&](const ItemData& e) { return e.Id == item.ID; });
        // Reached for a missing item and for a duplicated one: two entries holding 40 and 900 end
        // as a single entry of NewStockAmount at the end of the list.
        stock.push_back({item.ID, item.voxelDefinition, NewStockAmount});
    }
    const int itemCount = static_cast<int>(items.ItemDatas.size());
    // A list longer than the catalogue must hold ids the catalogue lacks. Removal by `Id >=
    // itemCount` relies on catalogue ids running from 0 without gaps: with 10 items, id 9 stays
    // and id 10 goes.
    if (static_cast<int>(stock.size()) > itemCount) {
        std::erase_if(stock, [&](const ItemData& e) { return e.Id >= itemCount; });
    }

    auto& counters = record.ListBuildingUnlocks;
    counters = record.BuildingUnlocks;
    for (const BuildingData& building : buildings.BuildingDatas) {
        const bool known = std::any_of(counters.begin(), counters.end(), [&](const Building& b) { return b.Id == building.Id; });
        if (!known) counters.push_back(NewBuildingCounters(building));
    }
    if (counters.size() > buildings.BuildingDatas.size()) counters.resize(buildings.BuildingDatas.size());

    // Taken over as stored; neither catalogue is consulted for these.
    record.ListAutoBuildingSavings = record.AutoBuildingSavings;
}

UserData NewPlayerRecord(const ItemFactory& items, const BuildingFactory& buildings) {
    UserData record;
    record.NameUser = "Name";
    record.FirstTimeClickBuildingShop = true;
    record.FirstTimePlayGame = true;
    record.Gold = 0.0f;
    record.Gem = 0.0f;
    record.Level = 1;
    record.Exp = 0;
    for (const Item& item : items.ItemDatas) record.ListItemDatas.push_back({item.ID, item.voxelDefinition, NewStockAmount});
    for (const BuildingData& building : buildings.BuildingDatas) {
        record.ListBuildingUnlocks.push_back(NewBuildingCounters(building));
    }
    return record;
}

void SnapshotLists(UserData& record) {
    record.ItemDatas = record.ListItemDatas;
    record.BuildingUnlocks = record.ListBuildingUnlocks;
    record.AutoBuildingSavings = record.ListAutoBuildingSavings;
}

}  // namespace Brickvale
