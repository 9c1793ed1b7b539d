// The missions' play (claiming, listening to the player) needs the whole
// game; the mission catalogue's reader only constructs them. These stand in
// for game/mission/Mission.cpp so its reader links alone, and stop the
// fuzzer loudly should a reader ever reach them.
#include <cstdlib>

#include "game/mission/Mission.h"

namespace Brickvale::Mission {
void Mission::Init(MissionRow*, int, PlayerManager*, std::function<void()>) { std::abort(); }
void Mission::DoneAndClaimMission(DataManager&) { std::abort(); }
void FinishBuildingMission::Init(MissionRow*, int, PlayerManager*, std::function<void()>) { std::abort(); }
void FinishBuildingMission::UpdateUIState(bool) { std::abort(); }
void FlyingMission::Init(MissionRow*, int, PlayerManager*, std::function<void()>) { std::abort(); }
void FlyingMission::UpdateUIState(bool) { std::abort(); }
}  // namespace Brickvale::Mission
