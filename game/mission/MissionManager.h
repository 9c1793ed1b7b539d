#pragma once
#include <functional>
#include <memory>
#include <random>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "game/mission/MissionFactory.h"
#include "game/state/JsonValues.h"

namespace Brickvale {
class DataManager;
class PlayerManager;
class UIManager;
class UIStack;
}  // namespace Brickvale

namespace Brickvale::Mission {

class MissionRows;

// The three current missions: two daily ones drawn once a local day and the
// main one, which moves along its chain once claimed. It pays a claim once
// and saves the claim at once.
class MissionManager : public Singleton<MissionManager> {
public:
    Mission* CurrentDailyMissionOne = nullptr;
    Mission* CurrentDailyMissionTwo = nullptr;
    Mission* CurrentMainMission = nullptr;

    std::shared_ptr<MissionFactory> _missionFactory;  // content/catalogues/missions.json when unset
    MissionRows* _missionUIStack = nullptr;
    UIManager* _uiManager = nullptr;
    UIStack* _buildingShop = nullptr;
    PlayerManager* _playerManager = nullptr;  // the scene's player when unset
    // Shows the building shop on the tab of a building (-1: all buildings);
    // pushing _buildingShop alone when unset.
    std::function<void(int buildingId)> _openBuildingShop;
    // The clock of the daily draw.
    std::function<DateTime()> Now = [] { return std::chrono::system_clock::now(); };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // 2 opens the building shop, 1 returns to the home screen, others nothing.
    void GoTo(int id);
    // Shows the three missions' counts and claims on their rows.
    void UpdateMissionState();
    // Before the screen shows the rows: a claimed main mission makes way for the next.
    void BindRows();
    // Pays `mission`'s rewards when it is current, reached and not yet
    // claimed; the claim is in the saved mission record before anything is paid.
    bool ClaimReward(Mission& mission);
    [[nodiscard]] bool IsClaimed(const Mission& mission) const;
    // Some current mission waits to be claimed.
    [[nodiscard]] bool HasClaimable() const;
    // The missions were drawn or restored (2 s after the start).
    [[nodiscard]] bool Chosen() const { return _chosen; }

private:
    Engine::Routine ChooseAfterStart();
    void ChooseMissions();
    void AdvanceMainChain(DataManager& data);
    void InitCurrent(Mission* mission, int slot);
    void GoToFor(const Mission& mission);
    [[nodiscard]] PlayerManager* Player();

    void ListenToReport();

    std::mt19937 _random{std::random_device{}()};
    Engine::ListenerId _reportListener = 0;
    bool _chosen = false;
};

}  // namespace Brickvale::Mission
