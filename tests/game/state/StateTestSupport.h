#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/services/analytics/TrackerController.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "tests/support/Harness.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"

namespace Brickvale::Testing {

// Steps until the analytics tracker takes events.
inline bool WaitForTracker(Harness& game) {
    return game.RunUntil([] {
        auto* tracker = Analytics::TrackerController::Instance();
        return tracker && tracker->IsReady();
    });
}

// The events of that name the game has sent so far, oldest first.
inline std::vector<Sdk::StoredEvent> SentEvents(Harness& game, std::string_view name) {
    auto* analytics = game.Runtime().Services().Get<Sdk::AnalyticsService>();
    if (!analytics || !analytics->Store()) return {};
    return analytics->Store()->Events(name);
}

inline std::filesystem::path PlayerSave(const std::filesystem::path& dataDir) {
    return SaveSystem::FileIn(dataDir, "SaveData");
}

inline void SeedPlayerRecord(const std::filesystem::path& dataDir, const Json& record) {
    if (!SaveSystem::WriteFile(PlayerSave(dataDir), record, SaveSystem::Key())) throw std::runtime_error("seed failed");
}

// The player record as it is on disk now.
inline UserData StoredPlayer(const std::filesystem::path& dataDir) {
    const auto read = SaveSystem::ReadFile(PlayerSave(dataDir), SaveSystem::Key());
    if (read.Status != SaveSystem::ReadStatus::Ok) throw std::runtime_error("no readable player record: " + read.Error);
    return read.Json.get<UserData>();
}

// Marks the stored player as one who has closed the first-play guide, as
// after a first session; a world started next shows no guide.
inline void MarkGuideSeen(const std::filesystem::path& dataDir) {
    auto read = SaveSystem::ReadFile(PlayerSave(dataDir), SaveSystem::Key());
    if (read.Status != SaveSystem::ReadStatus::Ok) throw std::runtime_error("no readable player record: " + read.Error);
    read.Json["FirstTimePlayGame"] = false;
    SeedPlayerRecord(dataDir, read.Json);
}

}  // namespace Brickvale::Testing
