/*
 * Turns the level catalogue into a table of cumulative thresholds and answers how much experience
 * a single level takes. Load accepts a row only if its threshold is above the row before, and it
 * wants at least two rows. ExpRequired builds on that order: the difference of two neighbouring
 * thresholds is then positive.
 */
#include "game/state/LevelData.h"

#include <algorithm>

#include "engine/platform/DataFolder.h"
#include "game/state/CatalogueFile.h"

namespace Brickvale {

int LevelData::ExpRequired(int level) const {
    // A default-constructed table has no levels, and clamping to the range 1 to 0 would be
    // undefined.
    if (LevelDatas.empty()) return 1;
    level = std::clamp(level, 1, MaxLevel());
    if (level == 1) return LevelDatas[0].ExpNeed;
    // With thresholds 100, 250 and 450, level 3 needs 450 - 250 = 200. Level 9 is clamped to 3 and
    // gives 200 as well.
    return LevelDatas[level - 1].ExpNeed - LevelDatas[level - 2].ExpNeed;
}

std::filesystem::path LevelData::DefaultFile() { return Engine::ContentFolder() / "catalogues" / "levels.json"; }

LevelData LevelData::Load(const std::filesystem::path& file) {
    const Json root = ReadCatalogueFile(file);
    const Json& entries = RequireArray(root, "LevelDatas", file);
    if (entries.size() < 2) throw CatalogueError(file.string() + ": field \"LevelDatas\" needs at least two levels");
    LevelData table;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryReader entry(file, "LevelDatas", i, entries[i]);
        Level level;
        level.Name = entry.Int("Name");
        level.ExpNeed = entry.IntAtLeast("ExpNeed", 1);
        if (i > 0 && level.ExpNeed <= table.LevelDatas.back().ExpNeed) {
            entry.Fail("ExpNeed", "must be above the previous level's " + std::to_string(table.LevelDatas.back().ExpNeed) +
                                      " (it is " + std::to_string(level.ExpNeed) + ")");
        }
        level.GemReward = entry.IntAtLeast("GemReward", 0);
        level.GoldReward = entry.IntAtLeast("GoldReward", 0);
        table.LevelDatas.push_back(level);
    }
    return table;
}

}  // namespace Brickvale
