/*
 * Picks a building from the catalogue by the player's level at Start; without a DataManager the
 * choice stays unset.
 */
#include "game/building/DefaultBuildingChoice.h"

#include "game/state/DataManager.h"

namespace Brickvale {

void DefaultBuildingChoice::Start() {
    if (!DataManager::HasInstance()) return;
    const DataManager& data = *DataManager::Instance();
    Choice = SelectedBuilding(&data.Buildings(), SelectedBuilding::SmallestUnlocked(data.Buildings(), data.GetLevelPlayer()));
}

}  // namespace Brickvale
