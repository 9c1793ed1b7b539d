/*
 * Builds the list of timed chests from the catalogue and lets a remote text replace their times.
 * Load is strict and also keeps a second copy of the times as defaults. SetTimesFromRemote is
 * lenient: it edits a copy of the current times, logs what it cannot use, and touches the gifts
 * only once the whole list has been settled. Gold and gem amounts come from the catalogue alone.
 */
#include "game/state/OnlineGiftData.h"

#include <cmath>
#include <string>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/state/CatalogueFile.h"

namespace Brickvale {
namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// FromChars never looks at the locale, so "1.5" reads the same everywhere.
bool ParseMinutes(std::string_view part, float& minutes) {
    part = Trim(part);
    if (part.empty()) return false;
    float value = 0.0f;
    const auto [end, error] = Engine::FromChars(part.data(), part.data() + part.size(), value);
    // The end test refuses leftovers: "5min" stops after the 5 and fails. On failure `minutes` is
    // not written, which is what lets the caller keep a chest's old time.
    if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value) || value <= 0.0f) return false;
    minutes = value;
    return true;
}

// Equal neighbours count as not rising; a list of one time passes.
bool Ascending(const std::vector<float>& times) {
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i] <= times[i - 1]) return false;
    return true;
}
}  // namespace

bool OnlineGiftData::SetTimesFromRemote(std::string_view text) {
    std::vector<float> times;
    for (const Gift& gift : Gifts) times.push_back(gift.Time);
    bool whole = true;
    std::size_t index = 0;
    std::size_t start = 0;
    // `start` may equal the text's size, so an empty text, or one ending in a bar, still yields an
    // empty part that is reported as unusable. With current times 1, 3, 8, the text "2|x|9" gives
    // 2, 3, 9. Chests after the last part keep their times.
    while (index < times.size() && start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string_view part = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (!ParseMinutes(part, times[index])) {
            Engine::Log::warn("Online gift time {} \"{}\" is not a number of minutes; chest {} keeps {}", index + 1,
                              std::string(part), index + 1, times[index]);
            whole = false;
        }
        ++index;
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // Checked on the merged list, since a kept time can clash with a new neighbour: "6|x|9" over
    // 1, 3, 8 gives 6, 3, 9, and every chest goes back to its default.
    if (!Ascending(times)) {
        Engine::Log::warn("Online gift times \"{}\" do not rise from chest to chest; using the default times",
                          std::string(text));
        times = DefaultTimes;
        whole = false;
    }
    for (std::size_t i = 0; i < Gifts.size() && i < times.size(); ++i) Gifts[i].Time = times[i];
    return whole;
}

std::filesystem::path OnlineGiftData::DefaultFile() { return Engine::ContentFolder() / "catalogues" / "gifts.json"; }

OnlineGiftData OnlineGiftData::Load(const std::filesystem::path& file) {
    const Json root = ReadCatalogueFile(file);
    const Json& entries = RequireArray(root, "Gifts", file);
    if (entries.empty()) throw CatalogueError(file.string() + ": field \"Gifts\" needs at least one chest");
    OnlineGiftData data;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryReader entry(file, "Gifts", i, entries[i]);
        const Json& time = entry.Value("Time");
        if (!time.is_number() || time.get<double>() <= 0.0) entry.Fail("Time", "must be a number of minutes above 0");
        Gift gift;
        gift.Time = time.get<float>();
        // Compared after narrowing to float, so two times that differ only beyond single precision
        // count as equal.
        if (i > 0 && gift.Time <= data.Gifts.back().Time) entry.Fail("Time", "must be above the previous chest's");
        gift.Gold = entry.IntAtLeast("Gold", 0);
        gift.Gem = entry.IntAtLeast("Gem", 0);
        data.Gifts.push_back(gift);
        data.DefaultTimes.push_back(gift.Time);
    }
    return data;
}

}  // namespace Brickvale
