#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/services/AppEventTracker.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"

namespace Brickvale::Testing {

// Keeps every analytics event the game sends.
class RecordingSink : public Analytics::EventSink {
public:
    struct Sent {
        std::string Name;
        Analytics::EventParameters Parameters;
    };
    void Send(std::string_view eventName, const Analytics::EventParameters& parameters) override {
        Events.push_back({std::string(eventName), parameters});
    }
    std::vector<Sent> Named(std::string_view name) const {
        std::vector<Sent> out;
        for (const auto& e : Events) {
            if (e.Name == name) out.push_back(e);
        }
        return out;
    }
    std::vector<Sent> Events;
};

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

}  // namespace Brickvale::Testing
