#pragma once
#include <functional>

namespace Brickvale::Mission {

// What a mission needs from the row that shows it; the missions screen
// provides the rows.
class MissionRow {
public:
    virtual ~MissionRow() = default;
    // `achieved` so far; `hasClaim` when the reward was already taken.
    virtual void UpdateState(float achieved, bool hasClaim) = 0;
    // What the row's "go to" button does.
    virtual void SetGoTo(std::function<void()> action) = 0;
};

// The three rows of the missions screen: 0 first daily, 1 second daily, any
// other value the main mission.
class MissionRows {
public:
    virtual ~MissionRows() = default;
    virtual MissionRow* GetMissionUI(int k) = 0;
};

}  // namespace Brickvale::Mission
