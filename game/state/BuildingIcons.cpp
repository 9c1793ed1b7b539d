#include "game/state/BuildingIcons.h"

#include <cstdlib>

namespace Brickvale {

std::filesystem::path BuildingIconFolder() {
    if (const char* folder = std::getenv("BRICKVALE_BUILDING_ICONS"); folder && *folder) return folder;
    return BRICKVALE_DEFAULT_BUILDING_ICON_DIR;
}

std::optional<std::filesystem::path> BuildingIconFile(const BuildingData& building) {
    // The icon name comes from the catalogue: only a plain file name is used.
    if (building.Icon.empty() || building.Icon.find_first_of("/\\") != std::string::npos || building.Icon == "..") {
        return std::nullopt;
    }
    std::filesystem::path file = BuildingIconFolder() / (building.Icon + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

}  // namespace Brickvale
