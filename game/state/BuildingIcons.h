#pragma once
#include <filesystem>
#include <optional>

#include "game/state/BuildingFactory.h"

namespace Brickvale {

// Where the building icons drawn from the models are read: the folder in
// $BRICKVALE_BUILDING_ICONS, else the one the build draws them into.
std::filesystem::path BuildingIconFolder();

// The PNG icon of a building, "<Icon>.png" in that folder, when it has been
// drawn; none otherwise (a headless build, or icons left out of the build),
// and the shop falls back to a plain card.
std::optional<std::filesystem::path> BuildingIconFile(const BuildingData& building);

}  // namespace Brickvale
