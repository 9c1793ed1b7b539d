#include "game/state/MissionData.h"

#include <stdexcept>

namespace Brickvale {

void to_json(Json& j, const MissionData& v) {
    j = Json::object();
    j["PreviousDate"] = FormatLocalDateTime(v.PreviousDate);
    j["MissionDailyOneHasDone"] = v.MissionDailyOneHasDone;
    j["MissionDailyTwoHasDone"] = v.MissionDailyTwoHasDone;
    j["MissionMainHasDone"] = v.MissionMainHasDone;
    j["CurrentDailyMissionOne"] = v.CurrentDailyMissionOne;
    j["CurrentDailyMissionTwo"] = v.CurrentDailyMissionTwo;
    j["CurrentMainMission"] = v.CurrentMainMission;
}

void from_json(const Json& j, MissionData& v) {
    if (!j.is_object()) throw std::invalid_argument("The mission record is not a JSON object");
    ReadDateField(j, "PreviousDate", v.PreviousDate);
    ReadField(j, "MissionDailyOneHasDone", v.MissionDailyOneHasDone);
    ReadField(j, "MissionDailyTwoHasDone", v.MissionDailyTwoHasDone);
    ReadField(j, "MissionMainHasDone", v.MissionMainHasDone);
    ReadField(j, "CurrentDailyMissionOne", v.CurrentDailyMissionOne);
    ReadField(j, "CurrentDailyMissionTwo", v.CurrentDailyMissionTwo);
    ReadField(j, "CurrentMainMission", v.CurrentMainMission);
}

}  // namespace Brickvale
