#include "game/state/MissionData.h"

#include "game/state/RecordFields.h"

namespace Brickvale {

// The stored fields in file order: the key order is the file format.
template <typename R, typename F>
    requires SameRecord<R, MissionData>
void VisitFields(R& v, F& field) {
    field("PreviousDate", v.PreviousDate);
    field("MissionDailyOneHasDone", v.MissionDailyOneHasDone);
    field("MissionDailyTwoHasDone", v.MissionDailyTwoHasDone);
    field("MissionMainHasDone", v.MissionMainHasDone);
    field("CurrentDailyMissionOne", v.CurrentDailyMissionOne);
    field("CurrentDailyMissionTwo", v.CurrentDailyMissionTwo);
    field("CurrentMainMission", v.CurrentMainMission);
}

void to_json(Json& j, const MissionData& v) { j = WriteValue(v); }
void from_json(const Json& j, MissionData& v) { ReadValue(j, v, ""); }

}  // namespace Brickvale
