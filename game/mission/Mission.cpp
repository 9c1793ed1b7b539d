/*
 * Counts a player's progress towards a mission and marks its claim. In the counting kinds, Init
 * restarts the count and hooks one player event; each event raises the count until it reaches
 * TargetOfMission, when the listener is dropped and the count stands still. UpdateUIState passes
 * that count to the row, and DoneAndClaimMission sets the done flag of the slot given to Init.
 */
#include "game/mission/Mission.h"

#include "engine/core/Runtime.h"
#include "game/mission/MissionRow.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"

namespace Brickvale::Mission {

void Mission::Init(MissionRow* row, int slot, PlayerManager* player, std::function<void()> goTo) {
    (void)player;
    _missionUI = row;
    _idMissionOrder = slot;
    if (row) row->SetGoTo(std::move(goTo));
}

void Mission::DoneAndClaimMission(DataManager& data) {
    switch (_idMissionOrder) {
        case 1: data.SetMissionDailyOneHasDone(true); break;
        case 2: data.SetMissionDailyTwoHasDone(true); break;
        case 3: data.SetMissionMainHasDone(true); break;
        default: break;
    }
}

void Mission::Listen(Engine::Event<>& event, std::function<void()> onEvent) {
    StopListening();
    _event = &event;
    // Destroying a mission does not remove its listener. The weak_ptr expires together with
    // _alive, so a later event does not run onEvent on a dead `this`.
    _listener = event.AddListener([alive = std::weak_ptr<bool>(_alive), onEvent = std::move(onEvent)] {
        if (!alive.expired()) onEvent();
    });
}

void Mission::StopListening() {
    if (_event) _event->RemoveListener(_listener);
    _event = nullptr;
    _listener = 0;
}

void FinishBuildingMission::Init(MissionRow* row, int slot, PlayerManager* player, std::function<void()> goTo) {
    Mission::Init(row, slot, player, std::move(goTo));
    _buildingRemain = 0;
    // Comes before the player check, so an Init without a player also drops the earlier listener.
    StopListening();
    if (!player) return;
    Listen(player->EventOnCompleteBuilding, [this] {
        ++_buildingRemain;
        if (_buildingRemain >= TargetOfMission) StopListening();
    });
}

void FinishBuildingMission::UpdateUIState(bool hasClaim) {
    if (_missionUI) _missionUI->UpdateState(static_cast<float>(_buildingRemain), hasClaim);
}

void FlyingMission::Init(MissionRow* row, int slot, PlayerManager* player, std::function<void()> goTo) {
    Mission::Init(row, slot, player, std::move(goTo));
    _meterFlying = 0.0f;
    StopListening();
    if (!player) return;
    Listen(player->EventOnFlying, [this, player] {
        // With a physics step of 0.02 s, a target of 60 takes about 3000 events.
        _meterFlying += player->GetRuntime().GetTime().FixedDeltaTime;
        if (_meterFlying >= static_cast<float>(TargetOfMission)) StopListening();
    });
}

void FlyingMission::UpdateUIState(bool hasClaim) {
    if (_missionUI) _missionUI->UpdateState(_meterFlying, hasClaim);
}

}  // namespace Brickvale::Mission
