#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

namespace Brickvale {

// One chest: due at `Time` minutes of online time since the cycle began.
struct Gift {
    float Time = 0.0f;
    int Gold = 0;
    int Gem = 0;
};

// The chests of the online gift (content/catalogues/gifts.json), in the order
// they fall due.
struct OnlineGiftData {
    std::vector<Gift> Gifts;
    // The times the file gave, used again when a remote schedule is unusable.
    std::vector<float> DefaultTimes;

    // Replaces the times from text such as "1|3|5|8|12|20": part i sets chest
    // i. Parts are read as plain decimal numbers whatever the locale; a part
    // that is not a positive number leaves its chest as it was. Times that do
    // not rise from chest to chest are refused and the file's times used.
    // Returns false when the text was not used as a whole.
    bool SetTimesFromRemote(std::string_view text);

    static OnlineGiftData Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace Brickvale
