#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Brickvale {
class DataManager;
class PlayerManager;
}  // namespace Brickvale

namespace Brickvale::Mission {

class MissionRow;

// Where a row's "go to" button sends the player.
enum class GoToPlace { Home, BuildingShop };

// One mission of the catalogue. It counts, from the moment it is Init'ed,
// what the player does, and stops counting at its target.
class Mission {
public:
    std::string NameMission;
    int ID = 0;
    int ExpReward = 0;
    int GoldReward = 0;
    int GemReward = 0;
    int TargetOfMission = 1;
    MissionRow* _missionUI = nullptr;
    int _idMissionOrder = 0;  // 1 first daily, 2 second daily, 3 main

    Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;
    virtual ~Mission() = default;

    // Remembers the row and the slot, binds the row's "go to" button to
    // `goTo` and, in the kinds, restarts the count and listens to `player`.
    virtual void Init(MissionRow* row, int slot, PlayerManager* player, std::function<void()> goTo);
    // Shows the count on the row.
    virtual void UpdateUIState(bool hasClaim) { (void)hasClaim; }
    virtual void Action() {}
    // Records the claim in the mission record (in memory).
    virtual void DoneAndClaimMission(DataManager& data);

    [[nodiscard]] virtual float Achieved() const { return 0.0f; }
    [[nodiscard]] bool Reached() const { return Achieved() >= static_cast<float>(TargetOfMission); }
    [[nodiscard]] virtual GoToPlace GoTo() const { return GoToPlace::Home; }
    // The building a "go to" shows in the shop; -1 for none.
    [[nodiscard]] virtual int GoToBuilding() const { return -1; }

protected:
    // Listens to `event` until StopListening; a listener left behind by a
    // mission that is gone does nothing.
    void Listen(Engine::Event<>& event, std::function<void()> onEvent);
    void StopListening();

private:
    Engine::Event<>* _event = nullptr;
    Engine::ListenerId _listener = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// +1 for every building the player completes.
class FinishBuildingMission : public Mission {
public:
    void Init(MissionRow* row, int slot, PlayerManager* player, std::function<void()> goTo) override;
    void UpdateUIState(bool hasClaim) override;
    [[nodiscard]] float Achieved() const override { return static_cast<float>(_buildingRemain); }
    [[nodiscard]] GoToPlace GoTo() const override { return GoToPlace::BuildingShop; }

protected:
    int _buildingRemain = 0;
};

// Counts every completed building too; its building is the one "go to" shows.
class FinishTargetBuildingMission : public FinishBuildingMission {
public:
    int IDInBuildingFactory = 0;
    [[nodiscard]] int GoToBuilding() const override { return IDInBuildingFactory; }
};

// Seconds of moving flight: one physics step for each flying event.
class FlyingMission : public Mission {
public:
    void Init(MissionRow* row, int slot, PlayerManager* player, std::function<void()> goTo) override;
    void UpdateUIState(bool hasClaim) override;
    [[nodiscard]] float Achieved() const override { return _meterFlying; }

private:
    float _meterFlying = 0.0f;
};

}  // namespace Brickvale::Mission
