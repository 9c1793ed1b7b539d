/*
 * Chooses the three current missions, routes their "go to" buttons and pays their rewards. Awake
 * loads the catalogue, and Start launches a routine that, 2 seconds later, restores or redraws the
 * daily pair and places the main mission on its chain. The choice is kept as indices and done
 * flags in DataManager, while the Current pointers refer to missions owned by _missionFactory,
 * which must outlive them. ClaimReward leaves a claimed main mission in place; the next BindRows
 * moves the chain on.
 */
#include "game/mission/MissionManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/mission/DailyDraw.h"
#include "game/mission/MissionRow.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStack.h"
#include "game/state/CatalogueFile.h"
#include "game/state/DataManager.h"

namespace Brickvale::Mission {
namespace {
DataManager* Data() { return DataManager::HasInstance() ? DataManager::Instance() : nullptr; }

bool InRange(int index, const std::vector<std::unique_ptr<Mission>>& list) {
    return index >= 0 && index < static_cast<int>(list.size());
}
}  // namespace

void MissionManager::Awake() {
    Singleton<MissionManager>::Awake();
    // A factory assigned beforehand is kept, and the default file is then not read.
    if (IsDuplicate() || _missionFactory) return;
    try {
        _missionFactory = std::make_shared<MissionFactory>(MissionFactory::Load(MissionFactory::DefaultFile()));
    } catch (const CatalogueError& e) {
        // _missionFactory stays null after a failure, so ChooseMissions returns early and no
        // mission becomes current.
        Engine::Log::error("Missions not usable: {}", e.what());
    }
}

void MissionManager::OnDestroy() {
    // The report listener captures `this`, so it has to go before the manager does. An id of 0
    // means none was registered.
    if (!IsDuplicate() && _reportListener) GetRuntime().CollectReport.RemoveListener(_reportListener);
    Singleton<MissionManager>::OnDestroy();
}

// The run report shows the three missions and the saved record.
void MissionManager::ListenToReport() {
    _reportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        nlohmann::ordered_json missions = nlohmann::ordered_json::object();
        const char* slots[] = {"daily_one", "daily_two", "main"};
        const Mission* current[] = {CurrentDailyMissionOne, CurrentDailyMissionTwo, CurrentMainMission};
        for (int k = 0; k < 3; ++k) {
            // Until ChooseMissions has run the pointers are null, and those slots are left out of
            // the report.
            if (!current[k]) continue;
            missions[slots[k]] = {{"id", current[k]->ID},
                                  {"name", current[k]->NameMission},
                                  {"achieved", current[k]->Achieved()},
                                  {"target", current[k]->TargetOfMission},
                                  {"claimed", IsClaimed(*current[k])}};
        }
        if (const DataManager* data = Data()) missions["record"] = data->MissionData;
        report["game"]["missions"] = missions;
    });
}

void MissionManager::Start() {
    if (IsDuplicate()) return;
    ListenToReport();
    StartRoutine(ChooseAfterStart());
}

Engine::Routine MissionManager::ChooseAfterStart() {
    co_await Engine::Wait(2.0);
    ChooseMissions();
}

PlayerManager* MissionManager::Player() {
    if (!_playerManager) _playerManager = GetScene().FindObjectOfType<PlayerManager>(true);
    return _playerManager;
}

void MissionManager::ChooseMissions() {
    DataManager* data = Data();
    if (!data || !_missionFactory) return;
    const auto& daily = _missionFactory->DailyMission;
    const DateTime now = Now();
    // Indices a changed catalogue no longer has are drawn afresh.
    const bool usable = InRange(data->GetCurrentDailyMissionOne(), daily) &&
                        InRange(data->GetCurrentDailyMissionTwo(), daily) &&
                        data->GetCurrentDailyMissionOne() != data->GetCurrentDailyMissionTwo();
    // Either reason replaces both missions and clears both done flags, so a same-day redraw also
    // starts unclaimed. DrawTwo needs two entries, which MissionFactory::Load guarantees for the
    // daily list.
    if (IsLaterLocalDay(data->GetCurrentDateInMission(), now) || !usable) {
        const auto [one, two] = DrawTwo(static_cast<int>(daily.size()), _random);
        data->SetCurrentDailyMissionOne(one);
        data->SetMissionDailyOneHasDone(false);
        data->SetCurrentDailyMissionTwo(two);
        data->SetMissionDailyTwoHasDone(false);
        data->SetTimeInitMissionDaily(now);
    }
    // The indices are read back from the record, so a fresh draw and a restored one take the same
    // path.
    CurrentDailyMissionOne = daily[static_cast<std::size_t>(data->GetCurrentDailyMissionOne())].get();
    CurrentDailyMissionTwo = daily[static_cast<std::size_t>(data->GetCurrentDailyMissionTwo())].get();
    InitCurrent(CurrentDailyMissionOne, 1);
    InitCurrent(CurrentDailyMissionTwo, 2);
    if (!InRange(data->MissionData.CurrentMainMission, _missionFactory->MainMission)) {
        // An index outside the chain falls back to the last mission: with 5 missions, a saved 7
        // becomes 4.
        data->MissionData.CurrentMainMission = static_cast<int>(_missionFactory->MainMission.size()) - 1;
    }
    // With the pointer cleared, AdvanceMainChain sees a change and runs Init even when the index
    // still names the same mission.
    CurrentMainMission = nullptr;
    AdvanceMainChain(*data);
    _chosen = true;
}

void MissionManager::AdvanceMainChain(DataManager& data) {
    const auto& chain = _missionFactory->MainMission;
    int index = data.GetCurrentMainMission();
    // The last mission of the chain stays claimed for good.
    if (data.GetMissionMainHasDone() && index + 1 < static_cast<int>(chain.size())) {
        // In a chain of 4, a claimed index 2 moves to 3 and its flag is cleared; a claimed index 3
        // fails 4 < 4 and stays.
        ++index;
        data.MissionData.CurrentMainMission = index;
        data.SetMissionMainHasDone(false);
        data.SaveMission();
    }
    Mission* main = chain[static_cast<std::size_t>(index)].get();
    // BindRows comes through here too. Returning for an unchanged mission keeps Init from
    // resetting the progress already counted.
    if (main == CurrentMainMission) return;
    CurrentMainMission = main;
    InitCurrent(CurrentMainMission, 3);
}

void MissionManager::InitCurrent(Mission* mission, int slot) {
    if (!mission) return;
    // Slots run from 1 to 3, rows from 0 to 2. Without rows the mission still counts, since it
    // tests its row pointer before use.
    MissionRow* row = _missionUIStack ? _missionUIStack->GetMissionUI(slot - 1) : nullptr;
    mission->Init(row, slot, Player(), [this, mission] { GoToFor(*mission); });
}

void MissionManager::BindRows() {
    // Before the choice, the saved chain index has not been range-checked, and AdvanceMainChain
    // uses it as a subscript.
    if (!_chosen) return;
    // A claimed main mission makes way for the next one of the chain.
    if (DataManager* data = Data()) AdvanceMainChain(*data);
}

void MissionManager::GoToFor(const Mission& mission) {
    if (mission.GoTo() == GoToPlace::Home) {
        GoTo(1);
        return;
    }
    if (_uiManager) _uiManager->GoHome();
    if (_openBuildingShop) {
        _openBuildingShop(mission.GoToBuilding());
    } else {
        GoTo(2);
    }
}

void MissionManager::GoTo(int id) {
    if (!_uiManager) return;
    if (id == 2) {
        if (_buildingShop) _uiManager->PushUIToStack(_buildingShop->ID());
    } else if (id == 1) {
        _uiManager->GoHome();
    }
}

bool MissionManager::IsClaimed(const Mission& mission) const {
    const DataManager* data = Data();
    if (!data) return false;
    // Missions are matched by address, so one that is no longer current is reported as unclaimed.
    // That is why ClaimReward checks for being current separately.
    if (&mission == CurrentDailyMissionOne) return data->GetMissionDailyOneHasDone();
    if (&mission == CurrentDailyMissionTwo) return data->GetMissionDailyTwoHasDone();
    if (&mission == CurrentMainMission) return data->GetMissionMainHasDone();
    return false;
}

bool MissionManager::HasClaimable() const {
    for (const Mission* m : {CurrentDailyMissionOne, CurrentDailyMissionTwo, CurrentMainMission}) {
        if (m && m->Reached() && !IsClaimed(*m)) return true;
    }
    return false;
}

void MissionManager::UpdateMissionState() {
    for (Mission* m : {CurrentDailyMissionOne, CurrentDailyMissionTwo, CurrentMainMission}) {
        if (m) m->UpdateUIState(IsClaimed(*m));
    }
}

bool MissionManager::ClaimReward(Mission& mission) {
    DataManager* data = Data();
    const bool current = &mission == CurrentDailyMissionOne || &mission == CurrentDailyMissionTwo ||
                         &mission == CurrentMainMission;
    // A mission replaced by a later draw still exists in the factory and may have reached its
    // target, yet it earns nothing.
    if (!data || !current || !mission.Reached() || IsClaimed(mission)) return false;
    // Recorded and saved first: whatever happens next, it is never paid twice.
    mission.DoneAndClaimMission(*data);
    // IsClaimed now reads the flag just set, so a second call for this mission stops at the check
    // above.
    data->SaveMission();
    if (mission.ExpReward > 0) data->AddExp(mission.ExpReward);
    if (mission.GoldReward > 0) data->AddCoin(mission.GoldReward, TypeCoin::Gold);
    if (mission.GemReward > 0) data->AddCoin(mission.GemReward, TypeCoin::Gem);
    if (mission.ExpReward > 0) data->SavePlayerData();
    data->CheckLevel();
    Engine::Log::info("Mission \"{}\" claimed", mission.NameMission);
    return true;
}

}  // namespace Brickvale::Mission
