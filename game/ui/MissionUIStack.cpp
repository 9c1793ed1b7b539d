/*
 * Fills the missions screen from the mission manager each time it is enabled, and hands the
 * manager its rows by index.
 */
#include "game/ui/MissionUIStack.h"

#include "engine/ui/Button.h"
#include "game/mission/MissionManager.h"
#include "game/ui/MissionUI.h"

namespace Brickvale::Mission {

void MissionUIStack::Awake() { OnTap(_goBack, [this] { GoBack(); }); }

void MissionUIStack::GoBack() { Dismiss(); }

MissionRow* MissionUIStack::GetMissionUI(int k) {
    if (k == 0) return _missionDailyOne;
    if (k == 1) return _missionDailyTwo;
    // Any index but 0 and 1 means the main mission's row.
    return _missionMain;
}

void MissionUIStack::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    if (!MissionManager::HasInstance()) return;
    MissionManager& missions = *MissionManager::Instance();
    missions.BindRows();
    if (_missionDailyOne) _missionDailyOne->Init(missions.CurrentDailyMissionOne, true);
    if (_missionDailyTwo) _missionDailyTwo->Init(missions.CurrentDailyMissionTwo, true);
    if (_missionMain) _missionMain->Init(missions.CurrentMainMission, false);
    // This must follow the Init calls, which reset each row to its faded, unclaimed look and would
    // wipe the state shown.
    missions.UpdateMissionState();
}

}  // namespace Brickvale::Mission
