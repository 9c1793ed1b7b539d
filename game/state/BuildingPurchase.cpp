/*
 * Decides what one more copy of a building asks of the player, then charges for it. Both steps
 * look up the catalogue entry by index and the player's counters by Id. The check reads without
 * changing anything; the charge decides again between a free copy and a paid one, so a balance
 * that shrank during the preview is still caught. The unlock level is tested in the check alone,
 * so it has to run first.
 */
#include "game/state/BuildingPurchase.h"

#include "game/state/DataManager.h"

namespace Brickvale {
namespace {
const BuildingData* EntryOf(const DataManager& data, int id) {
    const auto& entries = data.Buildings().BuildingDatas;
    // The id doubles as the index: with 5 entries, 0 to 4 are found, while -1 and 5 give null.
    if (id < 0 || id >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(id)];
}

const Building* CountersOf(const UserData& user, int id) {
    for (const Building& counters : user.ListBuildingUnlocks) {
        if (counters.Id == id) return &counters;
    }
    return nullptr;
}

Building* CountersOf(UserData& user, int id) {
    return const_cast<Building*>(CountersOf(static_cast<const UserData&>(user), id));
}
}  // namespace

BuildingPurchase CheckBuildingPurchase(const DataManager& data, int id) {
    const BuildingData* entry = EntryOf(data, id);
    if (!entry) return BuildingPurchase::NoRecord;
    if (data.GetLevelPlayer() < entry->LevelUnlock) return BuildingPurchase::Locked;
    const Building* counters = CountersOf(data.UserData, id);
    if (!counters) return BuildingPurchase::NoRecord;
    // Free copies come before the balance, so a player with no coins can still place one.
    if (counters->AmountFreeRemaining > 0) return BuildingPurchase::Free;
    // An exact balance is enough: 100 - 100 is not below zero.
    if (data.GetCoin(entry->TypePrice) - static_cast<float>(entry->Price) < 0.0f)
        return entry->TypePrice == TypeCoin::Gem ? BuildingPurchase::NotEnoughGem : BuildingPurchase::NotEnoughGold;
    return BuildingPurchase::Affordable;
}

bool ChargeBuildingPlacement(DataManager& data, int id) {
    const BuildingData* entry = EntryOf(data, id);
    Building* counters = CountersOf(data.UserData, id);
    if (!entry || !counters) return false;
    // A free copy raises AmountHadBuilding but not AmountBuildingOwn, which counts bought copies.
    if (counters->AmountFreeRemaining > 0) {
        --counters->AmountFreeRemaining;
        ++counters->AmountHadBuilding;
        return true;
    }
    // Counted first so the save that comes with the price holds them.
    ++counters->AmountBuildingOwn;
    ++counters->AmountHadBuilding;
    if (!data.TakeCoin(entry->Price, entry->TypePrice)) {
        --counters->AmountBuildingOwn;
        --counters->AmountHadBuilding;
        return false;
    }
    return true;
}

}  // namespace Brickvale
