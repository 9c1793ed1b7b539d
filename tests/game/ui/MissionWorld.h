#pragma once
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/MissionManager.h"
#include "game/mission/OnlineGift.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/state/DataManager.h"
#include "game/state/MissionData.h"
#include "game/state/SaveSystem.h"
#include "game/ui/MissionUI.h"
#include "game/ui/MissionUIStack.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/TempDir.h"

namespace Brickvale::Testing {

// A local date-time of the calendar, whatever the machine's zone.
inline DateTime LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

inline std::filesystem::path MissionSave(const std::filesystem::path& dataDir) {
    return SaveSystem::FileIn(dataDir, "SaveDataM");
}

inline void SeedMissionRecord(const std::filesystem::path& dataDir, const MissionData& record) {
    if (!SaveSystem::WriteFile(MissionSave(dataDir), Json(record), SaveSystem::Key()))
        throw std::runtime_error("seed failed");
}

// The mission record as it is on disk now.
inline MissionData StoredMissions(const std::filesystem::path& dataDir) {
    const auto read = SaveSystem::ReadFile(MissionSave(dataDir), SaveSystem::Key());
    if (read.Status != SaveSystem::ReadStatus::Ok) throw std::runtime_error("no readable mission record: " + read.Error);
    return read.Json.get<MissionData>();
}

// A returning player's world whose mission clock reads `now`, started on
// the records already in `dataDir`, up to the moment the missions are chosen.
// The gift's chests are moved far out so none pushes its screen meanwhile.
class MissionWorld {
public:
    MissionWorld(const std::filesystem::path& dataDir, DateTime now, bool touch = false) {
        HarnessOptions options;
        options.DataDir = dataDir;
        options.Touch = touch;
        Game = std::make_unique<Harness>("World", options);
        Missions = Game->Scene().FindObjectOfType<Mission::MissionManager>(true);
        if (!Missions) throw std::runtime_error("the world has no missions");
        Missions->Now = [now] { return now; };
        WaitForTracker(*Game);
        Data = DataManager::Instance();
        UI = Game->Scene().FindObjectOfType<UIManager>(true);
        Game->RunUntil([this] { return Missions->Chosen() && !UI->Stack().empty(); });
        Game->Frames(6);  // past the start-up that reads the gift times from remote configuration
        Gift = Game->Scene().FindObjectOfType<Mission::OnlineGift>(true);
        float minutes = 1000.0f;
        for (Brickvale::Gift& chest : Gift->_onlineGiftData->Gifts) chest.Time = minutes++;
        Screen = Game->Scene().FindObjectOfType<Mission::MissionUIStack>(true);
        Player = PlayerManager::Instance();
    }

    // A player record with blocks and no first-time flags, in a fresh folder.
    static void SeedReturningPlayer(const std::filesystem::path& dataDir, float gold = 0.0f, float gem = 0.0f) {
        UserData seeded;
        seeded.NameUser = "Builder";
        seeded.FirstTimePlayGame = false;
        seeded.FirstTimeClickBuildingShop = false;
        seeded.Gold = gold;
        seeded.Gem = gem;
        seeded.Level = 1;
        for (int id = 0; id < 12; ++id) seeded.ItemDatas.push_back({id, "", id < 4 ? 300 : 0});
        SeedPlayerRecord(dataDir, seeded);
    }

    void OpenMissions() {
        UI->PushUIToStack(Screen->ID());
        Game->Frames(2);
    }
    void CompleteBuildings(int count) {
        for (int i = 0; i < count; ++i) Player->EventOnCompleteBuilding.Invoke();
        Game->Frames(1);
    }
    static bool Shown(const Engine::Button* button) { return button && button->GetGameObject().ActiveInHierarchy(); }
    static bool Shown(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

    std::unique_ptr<Harness> Game;
    Mission::MissionManager* Missions = nullptr;
    Mission::MissionUIStack* Screen = nullptr;
    Mission::OnlineGift* Gift = nullptr;
    PlayerManager* Player = nullptr;
    DataManager* Data = nullptr;
    UIManager* UI = nullptr;
};

}  // namespace Brickvale::Testing
