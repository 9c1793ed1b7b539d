/*
 * Builds the mission catalogue from a JSON file. Load parses the file and passes each of its two
 * lists to ReadList, which checks the length and lets ReadMission turn the entries into objects.
 * An entry's "Kind" picks the class, and the fields common to all kinds are filled in afterwards.
 * A bad list throws out of Load, so no half-filled factory is returned.
 */
#include "game/mission/MissionFactory.h"

#include <string>

#include "engine/platform/DataFolder.h"
#include "game/state/CatalogueFile.h"

namespace Brickvale::Mission {
namespace {
std::unique_ptr<Mission> ReadMission(const std::filesystem::path& file, const char* list, std::size_t index,
                                     const Json& json) {
    const EntryReader entry(file, list, index, json);
    const std::string kind = entry.String("Kind");
    std::unique_ptr<Mission> mission;
    if (kind == "FinishBuilding") {
        mission = std::make_unique<FinishBuildingMission>();
    } else if (kind == "FinishTargetBuilding") {
        auto target = std::make_unique<FinishTargetBuildingMission>();
        target->IDInBuildingFactory = entry.IntAtLeast("IDInBuildingFactory", 0);
        mission = std::move(target);
    } else if (kind == "Flying") {
        mission = std::make_unique<FlyingMission>();
    } else {
        // Fail must leave by an exception: `mission` is still null here and is dereferenced right
        // below.
        entry.Fail("Kind", "must be FinishBuilding, FinishTargetBuilding or Flying (it is \"" + kind + "\")");
    }
    mission->ID = entry.Int("ID");
    mission->NameMission = entry.String("NameMission");
    // At least 1, because a target of 0 would count as reached before the player did anything.
    mission->TargetOfMission = entry.IntAtLeast("TargetOfMission", 1);
    mission->ExpReward = entry.IntAtLeast("ExpReward", 0);
    mission->GoldReward = entry.IntAtLeast("GoldReward", 0);
    mission->GemReward = entry.IntAtLeast("GemReward", 0);
    return mission;
}

void ReadList(const Json& root, const char* key, std::size_t atLeast, const std::filesystem::path& file,
              std::vector<std::unique_ptr<Mission>>& into) {
    const Json& entries = RequireArray(root, key, file);
    if (entries.size() < atLeast)
        throw CatalogueError(file.string() + ": field \"" + key + "\" needs at least " + std::to_string(atLeast) +
                             " missions");
    // File order is kept, as a mission's position is the index that the saved record refers to.
    for (std::size_t i = 0; i < entries.size(); ++i) into.push_back(ReadMission(file, key, i, entries[i]));
}
}  // namespace

std::filesystem::path MissionFactory::DefaultFile() {
    return Engine::ContentFolder() / "catalogues" / "missions.json";
}

MissionFactory MissionFactory::Load(const std::filesystem::path& file) {
    const Json root = ReadCatalogueFile(file);
    MissionFactory factory;
    // DrawTwo needs two daily missions to pick a different pair, and the main chain needs one so
    // that an index into it exists.
    ReadList(root, "DailyMission", 2, file, factory.DailyMission);
    ReadList(root, "MainMission", 1, file, factory.MainMission);
    return factory;
}

}  // namespace Brickvale::Mission
