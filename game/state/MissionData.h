#pragma once
#include <optional>

#include "game/state/JsonValues.h"

namespace Brickvale {

// The mission record: which missions are current and whether they are claimed.
struct MissionData {
    DateTime PreviousDate{};  // when the daily missions were last drawn
    bool MissionDailyOneHasDone = false;
    bool MissionDailyTwoHasDone = false;
    bool MissionMainHasDone = false;
    int CurrentDailyMissionOne = 0;
    int CurrentDailyMissionTwo = 0;
    int CurrentMainMission = 0;
    // Which save wrote the record; absent in records from before it was kept.
    std::optional<int> SaveGeneration;
};

void to_json(Json& j, const MissionData& v);
void from_json(const Json& j, MissionData& v);

}  // namespace Brickvale
