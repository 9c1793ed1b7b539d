#pragma once
#include <filesystem>
#include <vector>

namespace Brickvale {

// Entry k describes level k+1. ExpNeed is cumulative.
struct Level {
    int Name = 0;
    int ExpNeed = 0;
    int GemReward = 0;
    int GoldReward = 0;
};

// The level table (content/catalogues/levels.json), checked when read: the
// thresholds rise strictly, so every level needs some experience.
struct LevelData {
    std::vector<Level> LevelDatas;

    // Experience that level `level` needs: ExpNeed[L-1] - ExpNeed[L-2]
    // (ExpNeed[0] for level 1). Levels outside the table use its nearest end.
    [[nodiscard]] int ExpRequired(int level) const;
    // The highest level the table describes; no level-up goes beyond it.
    [[nodiscard]] int MaxLevel() const { return static_cast<int>(LevelDatas.size()); }

    static LevelData Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace Brickvale
