#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "game/mission/Mission.h"

namespace Brickvale::Mission {

// The mission catalogue (content/catalogues/missions.json): the daily
// missions two are drawn from, and the chain of main missions.
struct MissionFactory {
    std::vector<std::unique_ptr<Mission>> DailyMission;
    std::vector<std::unique_ptr<Mission>> MainMission;

    // Throws CatalogueError naming the file, the entry and the field.
    static MissionFactory Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace Brickvale::Mission
